/*
 * Translates between DCMTK's global data dictionary and the component's VR and tag types. Each
 * dictionary lookup goes through withDictionary, which makes DCMTK ready, holds the dictionary's
 * read lock while a callback reads it, and releases the lock afterwards. vrOf converts a DCMTK VR
 * by matching its two-letter name against a table laid out in DicomVR order. The name lookup tries
 * an exact match first, then scans every entry without regard to case and prefers a standard
 * attribute to a private one.
 */
#include "dicom/component/DcmtkDictionary.h"

#include <array>
#include <cstring>
#include <string_view>

#include "dcmtk/dcmdata/dcdicent.h"
#include "dcmtk/dcmdata/dcdict.h"
#include "dicom/component/DcmtkSetup.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

// In the order of DicomVR, from vrAE (0).
constexpr std::array<std::string_view, 34> kVrNames = {
    "AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO", "LT", "OB", "OD", "OF", "OL", "OW",
    "PN", "SH", "SL", "SQ", "SS", "ST", "TM", "UI", "UL", "UN", "US", "UT", "UC", "UR", "OV", "SV", "UV"};
// The table must end exactly at vrUV, so that position i in it is DicomVR value i when vrOf casts
// the index.
static_assert(kVrNames.size() == vrUV + 1);

// The dictionary holds a read lock while `use` looks at it.
template <typename Use>
auto withDictionary(Use use) {
    ensureDcmtkReady();
    const DcmDataDictionary& dictionary = dcmDataDict.rdlock();
    // The destructor runs once use has returned, and also when use throws, so the read lock is
    // released on both paths.
    struct Unlock {
        ~Unlock() { dcmDataDict.rdunlock(); }
    } unlock;
    return use(dictionary);
}

}  // namespace

DicomVR vrOf(DcmEVR vr) {
    // A name missing from the table, such as one for a VR the component has no value for, falls
    // through to vrUnknown; "AE" matches index 0 and gives vrAE.
    const std::string_view name = DcmVR(vr).getValidVRName();
    for (std::size_t i = 0; i < kVrNames.size(); ++i) {
        if (kVrNames[i] == name) return static_cast<DicomVR>(i);
    }
    return vrUnknown;
}

DicomVR dictionaryVrOf(const DcmTagKey& key) {
    return withDictionary([&](const DcmDataDictionary& dictionary) {
        // A tag the dictionary lacks gives a null entry and so vrUnknown rather than an error.
        const DcmDictEntry* entry = dictionary.findEntry(key, nullptr);
        return entry ? vrOf(entry->getEVR()) : vrUnknown;
    });
}

platform::UString dictionaryNameOf(const DcmTagKey& key) {
    return withDictionary([&](const DcmDataDictionary& dictionary) {
        const DcmDictEntry* entry = dictionary.findEntry(key, nullptr);
        // A found entry without a name also yields the empty string.
        return entry && entry->getTagName() ? platform::fromUtf8(entry->getTagName()) : platform::UString();
    });
}

DcmTagKey tagOfDictionaryName(platform::UStringView name) {
    // Surrounding spaces are trimmed, so " PatientID " is looked up as "PatientID"; the error
    // message still quotes the name as given.
    const platform::UString wanted = platform::trimmed(name);
    const auto found = withDictionary([&](const DcmDataDictionary& dictionary) -> const DcmDictEntry* {
        // The direct lookup runs first; the slower scan below runs only when it finds nothing.
        if (const DcmDictEntry* exact = dictionary.findEntry(platform::toUtf8(wanted).c_str())) return exact;
        // Names come from users and configuration tables too, in any case. (The iteration is not declared const
        // although it only reads.)
        // Private dictionaries reuse standard names (a vendor's own "PatientID"); the standard attribute wins.
        auto& entries = const_cast<DcmDataDictionary&>(dictionary);
        const DcmDictEntry* privateMatch = nullptr;
        for (auto it = entries.normalBegin(); it != entries.normalEnd(); ++it) {
            const char* entryName = (*it)->getTagName();
            if (!entryName || !platform::sameText(platform::fromUtf8(entryName), wanted)) continue;
            // An entry with no private creator in an even group is a standard attribute and ends
            // the scan at once. A private entry named the same, met earlier in an odd group such
            // as 0029, is only kept as the fallback.
            if ((*it)->getPrivateCreator() == nullptr && (*it)->getGroup() % 2 == 0) return *it;
            if (!privateMatch) privateMatch = *it;
        }
        return privateMatch;
    });
    // Neither an exact nor a case-insensitive match: the caller gets an error, never a default
    // tag.
    if (!found)
        throw platform::Error(u"The DICOM dictionary has no attribute named \"" + platform::UString(name) + u"\"");
    return found->getKey();
}

}  // namespace dicom::component
