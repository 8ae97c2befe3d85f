/*
 * Implements the data-set interface over one DCMTK file format object. It loads all or the head of
 * a file, reads and writes attributes as text or bytes, saves in a chosen transfer syntax, renders
 * frames and icons, and hands network requests to the store, find and move helpers. Each accessor
 * goes through dataset(), the data set inside file_, and text is converted with the character
 * coding the data set declares. load builds a new file object and replaces file_ only after a read
 * without error, so a failed load keeps the previous contents. Find and Move wrap each received
 * data set in a new DcmtkDataSet that carries this one's network limits.
 */
#include "dicom/component/DcmtkDataSet.h"

#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcelem.h"
#include "dcmtk/dcmdata/dcxfer.h"
#include "dicom/component/DcmtkDictionary.h"
#include "dicom/component/DcmtkIcon.h"
#include "dicom/component/DcmtkNetwork.h"
#include "dicom/component/DcmtkPictures.h"
#include "dicom/component/DcmtkSetup.h"
#include "dicom/component/DcmtkText.h"
#include "dicom/component/DcmtkTransferSyntax.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

// Values longer than this are not read while a file's structure is checked past the wanted attributes; DCMTK skips
// over them (it seeks, it does not read), which is what keeps a header read from touching the pixel data.
constexpr Uint32 kHeaderValueLimit = 256;

// VRs whose values are bytes or words rather than text: their text would be the whole value in hexadecimal (all of
// an image's pixels), so GetValue answers empty for them and GetByteArray gives the bytes.
bool isBinaryVr(DcmEVR vr) {
    switch (DcmVR(vr).getValidEVR()) {
        case EVR_OB:
        case EVR_OW:
        case EVR_OD:
        case EVR_OF:
        case EVR_OL:
        case EVR_OV:
        case EVR_UN:
        case EVR_SQ:
            return true;
        default:
            return false;
    }
}

// Sequences and binary VRs give empty text, and so does an element DCMTK cannot render as a
// string. A multi-valued attribute comes back as one string with backslashes between the values,
// which GetIntValue depends on.
platform::UString valueText(DcmElement& element, StringCoding coding) {
    if (!element.isLeaf() || isBinaryVr(element.getVR())) return {};
    OFString value;
    if (element.getOFStringArray(value).bad()) return {};
    return decodeString(std::string_view(value.c_str(), value.length()), coding);
}

DcmElement* findElement(DcmDataset& dataset, const DcmTagKey& key) {
    DcmElement* element = nullptr;
    // OFFalse limits the search to the top level; attributes nested inside sequence items are not
    // found.
    if (dataset.findAndGetElement(key, element, OFFalse).bad()) return nullptr;
    return element;
}

void check(const OFCondition& condition, const platform::UString& what) {
    if (condition.bad()) throw platform::Error(what + u": " + conditionText(condition));
}

// The tag with the dictionary's VR, or `unknownVr` for a tag the dictionary does not know (a private attribute): UT
// holds any text, OB any bytes.
DcmTag tagWithVr(const DcmTagKey& key, DcmEVR unknownVr) {
    DcmTag tag(key);
    if (tag.getEVR() == EVR_UNKNOWN || tag.getEVR() == EVR_UN) tag.setVR(DcmVR(unknownVr));
    return tag;
}

// The key after `tag`: reading stops before it, so `tag` itself is read.
DcmTagKey keyAfter(DicomTag tag) {
    // 0xFFFFFFFF has no successor, since adding one would wrap to 0. It maps to the undefined key
    // instead, which makes load read the whole file.
    if (tag == 0xFFFFFFFF) return DCM_UndefinedTagKey;
    // With the tag packed as group and element, stop tag 0x00100020 gives the key (0010,0021): the
    // stop attribute itself is kept, and everything from the next tag on is dropped.
    return keyOf(tag + 1);
}

}  // namespace

DcmtkDataSet::DcmtkDataSet(const NetworkLimits& limits) : file_(std::make_unique<DcmFileFormat>()), limits_(limits) {
    // Each constructor prepares DCMTK before the object can be used.
    ensureDcmtkReady();
}

DcmtkDataSet::DcmtkDataSet(std::unique_ptr<DcmDataset> received, const NetworkLimits& limits)
    : file_(std::make_unique<DcmFileFormat>(received.release(), OFFalse)), limits_(limits) {
    ensureDcmtkReady();
}

void DcmtkDataSet::load(const platform::UString& path, const DcmTagKey& stopBefore) {
    auto file = std::make_unique<DcmFileFormat>();
    // The undefined key means no stop, that is a full read. A header read passes kHeaderValueLimit
    // as the longest value DCMTK reads at first.
    const bool whole = stopBefore == DCM_UndefinedTagKey;
    OFCondition condition =
        file->loadFile(fileNameOf(path), EXS_Unknown, EGL_noChange, whole ? DCM_MaxReadLength : kHeaderValueLimit);
    DcmDataset& loaded = *file->getDataset();
    if (condition.good() && !whole) {
        // The whole structure was parsed (a truncated file fails as it does for a full read); keep only the
        // attributes before the stop key, then read their values that were skipped.
        for (unsigned long i = loaded.card(); i-- > 0;) {
            DcmElement* element = loaded.getElement(i);
            // Only elements whose tag is below the stop key stay. remove hands the element back,
            // and it is deleted here.
            if (element && !(element->getTag() < stopBefore)) delete loaded.remove(i);
        }
    }
    // Fetches the values that were skipped under the length limit, which by now means only those
    // of the kept attributes; after a full read it makes sure every value is in memory.
    if (condition.good()) condition = file->loadAllDataIntoMemory();
    check(condition, u"Cannot read the DICOM file " + path);
    // This also catches a stop tag below every attribute in the file: all elements are removed,
    // and the load throws instead of leaving an empty data set.
    if (loaded.card() == 0) throw platform::Error(u"Cannot read the DICOM file " + path + u": it holds no attributes");
    // file_ is replaced only here, after every check has passed.
    file_ = std::move(file);
}

void DcmtkDataSet::LoadFromFile(const platform::UString& path) {
    load(path, DCM_UndefinedTagKey);
}

void DcmtkDataSet::LoadFromFileUntil(const platform::UString& path, DicomTag stopTag) {
    load(path, keyAfter(stopTag));
}

std::int32_t DcmtkDataSet::GetIntValue(DicomTag tag) const {
    const platform::UString text = GetValue(tag);
    // Only the first value is parsed, trimmed: " 512\256" gives 512. An absent or binary attribute
    // reads as empty text and throws.
    const auto value = platform::parseInt(platform::trimmed(text.substr(0, text.find(u'\\'))));
    if (!value) {
        throw platform::Error(u"The DICOM attribute " + tagText(keyOf(tag)) + u" has no integer value (\"" + text +
                              u"\")");
    }
    return *value;
}

void DcmtkDataSet::SetValue(DicomTag tag, const platform::UString& value, bool replace) {
    const DcmTagKey key = keyOf(tag);
    // Without replace, an existing attribute is left as it is, even one with an empty value.
    if (!replace && dataset().tagExists(key)) return;
    const DcmTag dictionaryTag = tagWithVr(key, EVR_UT);
    // A sequence cannot hold text, so an empty sequence is inserted and the value is ignored.
    if (dictionaryTag.getEVR() == EVR_SQ) {
        check(dataset().insertEmptyElement(dictionaryTag, OFTrue), u"Cannot set the DICOM sequence " + tagText(key));
        return;
    }
    // The coding declaration is settled first; the value is then encoded in whatever coding the
    // data set declares after that.
    declareCodingFor(dataset(), value);
    const std::string bytes = encodeString(value, codingOf(dataset()));
    check(dataset().putAndInsertString(dictionaryTag, bytes.data(), static_cast<Uint32>(bytes.size()), OFTrue),
          u"Cannot set the DICOM attribute " + tagText(key) + u" to \"" + value + u"\"");
}

void DcmtkDataSet::SaveToFile(const platform::UString& path, TransferSyntax syntax) {
    // The syntax is chosen in this order: the requested one, else the data set's current one, else
    // explicit little endian.
    E_TransferSyntax xfer = xferOf(syntax);
    if (xfer == EXS_Unknown) xfer = dataset().getCurrentXfer();
    if (xfer == EXS_Unknown) xfer = EXS_LittleEndianExplicit;
    const platform::UString what = u"Cannot write the DICOM file " + path;
    // The representation is changed only when compressed data is involved on either side; other
    // conversions are left to saveFile.
    if (DcmXfer(xfer).isEncapsulated() || DcmXfer(dataset().getCurrentXfer()).isEncapsulated()) {
        check(dataset().chooseRepresentation(xfer, nullptr), what);
    }
    // Checked up front so that an impossible conversion gives a message naming the syntax instead
    // of a bare DCMTK condition.
    if (!dataset().canWriteXfer(xfer)) {
        throw platform::Error(what + u": the pixel data cannot be written as " +
                              platform::fromUtf8(DcmXfer(xfer).getXferName()));
    }
    check(file_->saveFile(fileNameOf(path), xfer), what);
}

platform::UString DcmtkDataSet::GetValue(DicomTag tag) const {
    DcmElement* element = findElement(dataset(), keyOf(tag));
    return element ? valueText(*element, codingOf(dataset())) : platform::UString();
}

platform::UString DcmtkDataSet::GetElementValue(std::uint16_t group, std::uint16_t element) const {
    return GetValue(makeTag(group, element));
}

void DcmtkDataSet::SetElementValue(std::uint16_t group, std::uint16_t element, const platform::UString& value,
                                   bool overwrite) {
    SetValue(makeTag(group, element), value, overwrite);
}

platform::UString DcmtkDataSet::GetElementName(std::uint16_t group, std::uint16_t element) const {
    return dictionaryNameOf(DcmTagKey(group, element));
}

std::vector<DicomAttribute> DcmtkDataSet::GetAllAttributes() const {
    std::vector<DicomAttribute> attributes;
    // The coding is read once and used for every attribute.
    const StringCoding coding = codingOf(dataset());
    for (unsigned long i = 0; i < dataset().card(); ++i) {
        DcmElement* element = dataset().getElement(i);
        if (!element) continue;
        attributes.push_back({tagOf(element->getTag()), vrOf(element->getVR()), dictionaryNameOf(element->getTag()),
                              valueText(*element, coding)});
    }
    return attributes;
}

void DcmtkDataSet::SetByteArray(std::uint16_t group, std::uint16_t element, const std::vector<std::uint8_t>& bytes,
                                bool replace) {
    SetBytePointer(group, element, bytes.size(), replace, bytes.data());
}

void DcmtkDataSet::SetBytePointer(std::uint16_t group, std::uint16_t element, std::size_t count, bool replace,
                                  const std::uint8_t* bytes) {
    const DcmTagKey key(group, element);
    // A null pointer is refused only when bytes are expected; a count of 0 with no pointer inserts
    // an empty value.
    if (count > 0 && !bytes) throw platform::Error(u"No bytes given for the DICOM attribute " + tagText(key));
    // DICOM value lengths are 32-bit, and 0xFFFFFFFF means undefined length, so 0xFFFFFFFE is the
    // largest count that can be stored.
    if (count > 0xFFFFFFFEu) throw platform::Error(u"Too many bytes for the DICOM attribute " + tagText(key));
    if (!replace && dataset().tagExists(key)) return;
    // A tag the dictionary does not know is stored as OB.
    check(dataset().putAndInsertUint8Array(tagWithVr(key, EVR_OB), bytes, static_cast<unsigned long>(count), OFTrue),
          u"Cannot set the bytes of the DICOM attribute " + tagText(key));
}

std::vector<std::uint8_t> DcmtkDataSet::GetByteArray(std::uint16_t group, std::uint16_t element) const {
    const DcmTagKey key(group, element);
    DcmElement* found = findElement(dataset(), key);
    if (!found) return {};
    // getLength counts bytes. The bytes are read in little-endian order, so word values come out
    // the same whatever byte order the file used.
    std::vector<std::uint8_t> bytes(found->getLength());
    if (!bytes.empty()) {
        check(found->getPartialValue(bytes.data(), 0, found->getLength(), nullptr, EBO_LittleEndian),
              u"Cannot read the bytes of the DICOM attribute " + tagText(key));
    }
    return bytes;
}

void DcmtkDataSet::StoreToServer(const platform::UString& localAe, const platform::UString& remoteAe,
                                 const platform::UString& address, int port, TransferSyntax syntax) {
    storeOnNode(nodeAddressOf(localAe, remoteAe, address, port), dataset(), syntax, limits_);
}

void DcmtkDataSet::MakeIcon(int width, int height, bool replace) {
    // An empty icon sequence counts as absent, so it is rebuilt even without replace.
    if (!replace && dataset().tagExistsWithValue(DCM_IconImageSequence)) return;
    addIconImageSequence(dataset(), width, height);
}

DicomDataSetList DcmtkDataSet::wrap(std::vector<std::unique_ptr<DcmDataset>> received) const {
    DicomDataSetList list;
    list.reserve(received.size());
    // Each received data set is moved into its own wrapper with this data set's limits.
    for (auto& one : received) list.push_back(std::make_shared<DcmtkDataSet>(std::move(one), limits_));
    return list;
}

DicomDataSetList DcmtkDataSet::Find(const platform::UString& localAe, const platform::UString& remoteAe,
                                    const platform::UString& address, int port) {
    // This data set itself serves as the query identifier sent to the node.
    return wrap(findOnNode(nodeAddressOf(localAe, remoteAe, address, port), dataset(), limits_));
}

DicomDataSetList DcmtkDataSet::Move(const platform::UString& destinationAe, int localPort,
                                    const platform::UString& localAe, const platform::UString& remoteAe,
                                    const platform::UString& address, int port, TransferSyntax syntax) {
    // The destination title is checked and converted here, before any connection is opened.
    MoveReceiver receiver{aeTitleOf(destinationAe, u"The move destination"), localPort, syntax};
    return wrap(moveFromNode(nodeAddressOf(localAe, remoteAe, address, port), dataset(), receiver, limits_));
}

void DcmtkDataSet::RequestValue(DicomTag tag, bool replace) {
    const DcmTagKey key = keyOf(tag);
    // Adds the attribute with an empty value, the form in which a query identifier asks a node to
    // return that attribute.
    if (!replace && dataset().tagExists(key)) return;
    check(dataset().insertEmptyElement(tagWithVr(key, EVR_UT), OFTrue),
          u"Cannot request the DICOM attribute " + tagText(key));
}

bool DcmtkDataSet::HasTag(DicomTag tag) const {
    return dataset().tagExists(keyOf(tag), OFFalse);
}

bool DcmtkDataSet::HasElement(std::uint16_t group, std::uint16_t element) const {
    return HasTag(makeTag(group, element));
}

bool DcmtkDataSet::HasTagValue(DicomTag tag) const {
    // True only when the attribute is present with a non-empty value; the search stays at the top
    // level.
    return dataset().tagExistsWithValue(keyOf(tag), OFFalse);
}

bool DcmtkDataSet::HasElementValue(std::uint16_t group, std::uint16_t element) const {
    return HasTagValue(makeTag(group, element));
}

DicomTag DcmtkDataSet::TagOfName(const platform::UString& name) const {
    return tagOf(tagOfDictionaryName(name));
}

void DcmtkDataSet::DeleteOnServer(const platform::UString& localAe, const platform::UString& remoteAe,
                                  const platform::UString& address, int port) {
    // DICOM's query/retrieve service has no delete; archives that offer one do it outside DICOM (a web interface).
    // Reporting it, instead of quietly answering as if deleted, leaves the object where the user can still see it.
    const NodeAddress node = nodeAddressOf(localAe, remoteAe, address, port);
    throw platform::Error(u"Deleting an object is not supported by this node (" + node.text() +
                          u"): DICOM has no delete operation");
}

DicomVR DcmtkDataSet::GetVR(std::uint16_t group, std::uint16_t element) const {
    const DcmTagKey key(group, element);
    // The VR of the element actually present comes first; for an absent element the dictionary's
    // VR is used.
    if (DcmElement* found = findElement(dataset(), key)) return vrOf(found->getVR());
    return dictionaryVrOf(key);
}

void DcmtkDataSet::SetNetworkLimits(const NetworkLimits& limits) {
    // Invalid limits throw before the assignment, so the old limits stay in force.
    limits_ = checkedLimits(limits);
}

NetworkLimits DcmtkDataSet::GetNetworkLimits() const {
    return limits_;
}

DicomPicture DcmtkDataSet::GetRenderedFrame(int frame) const {
    // The current transfer syntax is passed so that the rendering reads the pixel data in the
    // encoding it is actually held in.
    return renderFrame(dataset(), dataset().getCurrentXfer(), frame);
}

DicomPicture DcmtkDataSet::GetIconPicture() const {
    DcmItem* icon = nullptr;
    // The icon is the first item (index 0) of the icon image sequence; a missing sequence or an
    // empty one both throw.
    if (dataset().findAndGetSequenceItem(DCM_IconImageSequence, icon, 0).bad() || icon == nullptr) {
        throw platform::Error(u"The data set has no icon");
    }
    // The icon's pixel data is held in the data set's transfer syntax.
    return renderFrame(*icon, dataset().getCurrentXfer(), 0);
}

TransferSyntax DcmtkDataSet::GetTransferSyntax() const {
    return syntaxOf(dataset().getCurrentXfer());
}

void DcmtkDataSet::SetTransferSyntax(TransferSyntax syntax) {
    const E_TransferSyntax xfer = xferOf(syntax);
    // A syntax with no DCMTK equivalent is ignored without an error.
    if (xfer == EXS_Unknown) return;
    check(dataset().chooseRepresentation(xfer, nullptr),
          u"Cannot hold the data set as " + platform::fromUtf8(DcmXfer(xfer).getXferName()));
    // Records the new representation as the data set's original transfer syntax once the
    // conversion has succeeded.
    dataset().updateOriginalXfer();
}

void DcmtkDataSet::SetByteValue(DicomTag tag, std::uint8_t value) {
    // Always replaces; going through SetBytePointer means an unknown tag is stored as OB.
    SetBytePointer(tagGroup(tag), tagElement(tag), 1, true, &value);
}

}  // namespace dicom::component
