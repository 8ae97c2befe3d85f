// The DICOM component: data sets read from files or received from DICOM nodes, their attributes, the data
// dictionary, and the network operations (C-FIND, C-MOVE with a receiver, C-STORE) on a data set used as the request.
//
// `IDicomDataSet` is the one interface the image sources use; `CoCDicomDataSet` creates it. The component runs in the
// calling process and is built over DCMTK, whose headers appear only in dicom/component/. Every operation that fails
// raises platform::Error with a message that names what failed (the file, or the node as "AE at address:port") and
// why; none of them shows anything to the user.
//
// Attribute tags are group * 65536 + element, as (0010,0020) Patient ID is 0x00100020. Texts are UTF-16; values with
// several parts (a list of UIDs) are joined by "\" as DICOM writes them. Strings of a data set are read and written in
// its Specific Character Set (0008,0005): "ISO_IR 192" is UTF-8, every other set (and none) is read as Latin-1. A
// value outside ASCII written into a data set without a character set adds "ISO_IR 100" (Latin-1), or "ISO_IR 192"
// when the text does not fit Latin-1.
//
// Every network wait is bounded (NetworkLimits): connecting, the association's negotiation, each DIMSE message
// (a response of a Find, Move or Store), and the receiving of moved objects. A Find or Move that brings more than
// `maxResponses` data sets is cut off with an error instead of growing without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Error.h"
#include "platform/Text.h"

namespace dicom {

// group * 65536 + element.
using DicomTag = std::uint32_t;

constexpr DicomTag makeTag(std::uint16_t group, std::uint16_t element) {
    return (static_cast<DicomTag>(group) << 16) | element;
}
constexpr std::uint16_t tagGroup(DicomTag tag) {
    return static_cast<std::uint16_t>(tag >> 16);
}
constexpr std::uint16_t tagElement(DicomTag tag) {
    return static_cast<std::uint16_t>(tag & 0xFFFF);
}

// The component's transfer syntaxes. Values the callers store (a record's compression type) keep these numbers.
enum TransferSyntax : int {
    // Network: the node's choice (every syntax this component can read is offered; a Store sends the data set as it
    // is). Saving: the data set's own transfer syntax.
    tsNodeChoice = -1,
    // The data set's own transfer syntax, as read or received (Explicit VR Little Endian for a data set made here).
    tsAsIs = 0,
    tsImplicitLittleEndian = 24,  // DICOM's default: every node accepts it
    tsExplicitLittleEndian = 25,
    tsExplicitBigEndian = 26,
    tsJpegBaseline = 28,  // JPEG Baseline (Process 1), lossy, 8 bits
    tsJpegLossless = 29,  // JPEG Lossless, Non-Hierarchical, First-Order Prediction (Process 14, Selection Value 1)
    tsRleLossless = 30,
    // Read and rendered only: the component writes no JPEG 2000 of its own (a data set received in it is saved as
    // it is).
    tsJpeg2000Lossless = 31,  // JPEG 2000 Image Compression (Lossless Only), 1.2.840.10008.1.2.4.90
    tsJpeg2000 = 32,          // JPEG 2000 Image Compression, 1.2.840.10008.1.2.4.91
};

// Value representations. A date (DA) is 4: range conditions on dates test for it.
enum DicomVR : int {
    vrUnknown = -1,
    vrAE = 0,
    vrAS,
    vrAT,
    vrCS,
    vrDA,  // = 4
    vrDS,
    vrDT,
    vrFL,
    vrFD,
    vrIS,
    vrLO,
    vrLT,
    vrOB,
    vrOD,
    vrOF,
    vrOL,
    vrOW,
    vrPN,
    vrSH,
    vrSL,
    vrSQ,
    vrSS,
    vrST,
    vrTM,
    vrUI,
    vrUL,
    vrUN,
    vrUS,
    vrUT,
    vrUC,
    vrUR,
    vrOV,
    vrSV,
    vrUV,
};

// One attribute of a data set's top level, as GetAllAttributes lists them.
struct DicomAttribute {
    DicomTag tag = 0;
    DicomVR vr = vrUnknown;
    platform::UString name;   // the dictionary's name, empty for a tag the dictionary does not know
    platform::UString value;  // as GetValue answers it
};

// A picture as the component gives it: 3 bytes per pixel in blue, green, red order, rows from the top, no padding.
struct DicomPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;  // width * height * 3 bytes
};

// The bounds of every network operation of one data set.
struct NetworkLimits {
    // Each wait: the TCP connect, the association's request and acceptance, each DIMSE message (every response of a
    // Find, Move or Store, every object sent to the receiver of a Move), and the wait for the node to connect to
    // the receiver. A node that says nothing for this long ends the operation with an error.
    int timeoutSeconds = 30;
    // The most data sets a Find returns, and the most objects a Move receives; more is an error, not a hang or a
    // memory blow-up. The biggest archives hold some thousands of images for one patient.
    int maxResponses = 20000;
};

class IDicomDataSet;
using DicomDataSetPtr = std::shared_ptr<IDicomDataSet>;
using DicomDataSetList = std::vector<DicomDataSetPtr>;

class IDicomDataSet {
public:
    virtual ~IDicomDataSet() = default;

    // Replaces this data set by the file's (DICOM Part 10, or a bare data set without the file preamble).
    virtual void LoadFromFile(const platform::UString& path) = 0;
    // The element's value as an integer (the first value of a multi-valued one). Missing, empty or not a number:
    // an error.
    virtual std::int32_t GetIntValue(DicomTag tag) const = 0;
    // Sets the attribute, adding it when missing. With `replace` off an attribute that is there keeps its value.
    // An attribute of a sequence's VR becomes an empty sequence (a request for it in a query); a tag the dictionary
    // does not know (a private attribute) is written as UT.
    virtual void SetValue(DicomTag tag, const platform::UString& value, bool replace) = 0;
    // Writes the data set as a DICOM file (with its meta header) in the given transfer syntax.
    virtual void SaveToFile(const platform::UString& path, TransferSyntax syntax) = 0;
    // The attribute's value as text; empty when missing (never an error for a missing attribute). Numbers of binary
    // VRs are written in decimal, several values joined by "\". Sequences and byte values (OB, OW, OF, OD, OL, OV,
    // UN: pixel data among them) answer empty: GetByteArray gives their bytes.
    virtual platform::UString GetValue(DicomTag tag) const = 0;
    virtual platform::UString GetElementValue(std::uint16_t group, std::uint16_t element) const = 0;
    virtual void SetElementValue(std::uint16_t group, std::uint16_t element, const platform::UString& value,
                                 bool overwrite) = 0;
    // The dictionary's name of the attribute ("PatientID"); empty for a tag the dictionary does not know.
    virtual platform::UString GetElementName(std::uint16_t group, std::uint16_t element) const = 0;
    // The attributes of the data set's top level, in tag order.
    virtual std::vector<DicomAttribute> GetAllAttributes() const = 0;
    // Sets the attribute to the bytes (OB unless the dictionary gives another VR). With `replace` off an attribute
    // that is there keeps its value.
    virtual void SetByteArray(std::uint16_t group, std::uint16_t element, const std::vector<std::uint8_t>& bytes,
                              bool replace) = 0;
    virtual void SetBytePointer(std::uint16_t group, std::uint16_t element, std::size_t count, bool replace,
                                const std::uint8_t* bytes) = 0;
    // The attribute's bytes, little endian; empty when missing. A sequence has no bytes of its own: an error.
    virtual std::vector<std::uint8_t> GetByteArray(std::uint16_t group, std::uint16_t element) const = 0;
    // C-STORE of this data set to the node.
    virtual void StoreToServer(const platform::UString& localAe, const platform::UString& remoteAe,
                               const platform::UString& address, int port, TransferSyntax syntax) = 0;
    // Adds (or, with `replace`, replaces) an Icon Image Sequence (0088,0200) with one item: the first frame scaled
    // down to width by height pixels (1 to 1024), 8 bits, MONOCHROME2 for grey images (windowed by the image's first
    // window, else by its range) and RGB for colour ones. Uncompressed, JPEG and RLE pixel data can be scaled; other
    // pixel data (JPEG 2000, JPEG-LS) is an error. With `replace` off a data set that has an icon keeps it.
    virtual void MakeIcon(int width, int height, bool replace) = 0;
    // C-FIND with this data set as the identifier; its Query/Retrieve Level (0008,0052) chooses the level (PATIENT,
    // STUDY, SERIES or IMAGE; Patient Root for PATIENT, Study Root for the others). The responses, none when nothing
    // matches.
    virtual DicomDataSetList Find(const platform::UString& localAe, const platform::UString& remoteAe,
                                  const platform::UString& address, int port) = 0;
    // C-MOVE with this data set as the identifier to `destinationAe`, which the node must know as this computer with
    // `localPort`; while the move runs a receiver listens on `localPort` and takes the objects in `syntax`. The
    // received objects, in the order they came.
    virtual DicomDataSetList Move(const platform::UString& destinationAe, int localPort,
                                  const platform::UString& localAe, const platform::UString& remoteAe,
                                  const platform::UString& address, int port, TransferSyntax syntax) = 0;
    // Adds the attribute empty (a return key of a query); with `replace` an attribute that is there is emptied.
    virtual void RequestValue(DicomTag tag, bool replace) = 0;
    virtual bool HasTag(DicomTag tag) const = 0;
    virtual bool HasElement(std::uint16_t group, std::uint16_t element) const = 0;
    // Present and not empty (a sequence: with at least one item).
    virtual bool HasTagValue(DicomTag tag) const = 0;
    virtual bool HasElementValue(std::uint16_t group, std::uint16_t element) const = 0;
    // The tag of a dictionary name ("PatientID"; case does not matter). Unknown name: an error.
    virtual DicomTag TagOfName(const platform::UString& name) const = 0;
    // DICOM has no standard way to delete an object on a node: always an error saying so.
    virtual void DeleteOnServer(const platform::UString& localAe, const platform::UString& remoteAe,
                                const platform::UString& address, int port) = 0;
    // The attribute's VR when present, else the dictionary's; vrUnknown for a tag the dictionary does not know.
    virtual DicomVR GetVR(std::uint16_t group, std::uint16_t element) const = 0;

    // Reads the file's data set only up to `stopTag`: the data set holds the attributes before it and that attribute
    // itself, nothing after. The rest of the file is only walked (its values skipped over, not read), so the pixel
    // data of an image is never read, yet a truncated or broken file fails here exactly as in LoadFromFile: a
    // folder's count reads only Patient ID and still passes over the same files as a full read.
    virtual void LoadFromFileUntil(const platform::UString& path, DicomTag stopTag) = 0;
    // The bounds of this data set's network operations; new data sets start with CoCDicomDataSet's defaults.
    virtual void SetNetworkLimits(const NetworkLimits& limits) = 0;
    virtual NetworkLimits GetNetworkLimits() const = 0;

    // Operations for pictures.
    //
    // Frame `frame` (from 0) of the image rendered for display, Columns by Rows: a grey image through the data set's
    // first VOI window, else its smallest to its largest value; a colour image as its colours. Uncompressed, JPEG
    // (baseline and lossless), RLE and JPEG 2000 pixel data are rendered. Missing or impossible image attributes,
    // pixel data shorter than they declare, a frame that is not there or does not decode: an error.
    virtual DicomPicture GetRenderedFrame(int frame) const = 0;
    // The picture of the Icon Image Sequence's first item; an error when there is none or it cannot be rendered.
    virtual DicomPicture GetIconPicture() const = 0;
    // The transfer syntax the data set is held in now (as read, received or set); -1 (tsNodeChoice) for one the
    // component has no number for.
    virtual TransferSyntax GetTransferSyntax() const = 0;
    // Takes the transfer syntax as the data set's own, without converting the pixel data: for a data set whose
    // pixel data was replaced by plain bytes.
    virtual void SetTransferSyntax(TransferSyntax syntax) = 0;
    // Sets the attribute to the one byte `value` (OB unless the dictionary gives another VR), replacing what is
    // there.
    virtual void SetByteValue(DicomTag tag, std::uint8_t value) = 0;
};

// The factory.
class CoCDicomDataSet {
public:
    // A new, empty data set.
    static DicomDataSetPtr Create();
    // The component runs in this process only: an error naming the machine.
    static DicomDataSetPtr CreateRemote(const platform::UString& machineName);

    // The limits every data set created from now on starts with (the tests shorten the time-out).
    static void SetDefaultNetworkLimits(const NetworkLimits& limits);
    static NetworkLimits DefaultNetworkLimits();
};

}  // namespace dicom
