// The folder's listings: the image types in the patient's files, the patient's images of one type, a search of the
// whole folder tree, and the listing table.
#include <algorithm>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/ImageType.h"
#include "dicom/MVVirtualTable.h"
#include "dicom/ProgressScope.h"
#include "dicom/SearchEntry.h"
#include "platform/Platform.h"
#include "toolbox/ErrorText.h"
#include "toolbox/FileListing.h"
#include "toolbox/MessageBoxes.h"

namespace dicom {

namespace {

// This is the width of each column added for a search entry.
constexpr int kSearchFieldSize = 40;
// This is the width of the SOP and study instance UID columns.
constexpr int kUidFieldSize = 255;

// Matching ignores case. An empty wanted string matches any value, since find of an empty string
// gives 0.
bool containsUpper(const UString& found, const UString& wanted) {
    return platform::upperCase(found).find(platform::upperCase(wanted)) != UString::npos;
}

// A where-condition on a file: a date range "from-to" on a date attribute, else a (case-blind) part of the value.
bool meetsCondition(IDicomDataSet& file, const SearchEntry& condition) {
    const UString wanted = platform::upperCase(condition.value);
    const UString value = platform::upperCase(file.GetValue(condition.tag));
    // In a date condition the dash splits the range. In any other condition the dash is just part
    // of the substring.
    const std::size_t dash = wanted.find(u'-');
    if (file.GetVR(tagGroup(condition.tag), tagElement(condition.tag)) == vrDA && dash != UString::npos) {
        // DA values in the YYYYMMDD form order correctly as text: "20200101-20201231" keeps
        // 20200615. With "20200101-" the upper bound is empty, so no value passes.
        return value >= wanted.substr(0, dash) && value <= wanted.substr(dash + 1);
    }
    // A blank condition matches every file; any other condition must appear in the upper-cased
    // value.
    return platform::trimmed(wanted).empty() || value.find(wanted) != UString::npos;
}

// The search list of GetDataSet when the caller gives none: from the table's SQL, for each field but DICOMSERVER
// that the WHERE part names, the quoted value after its "=".
TextList searchFromSql(IDicomDataSet& names, const TMVVirtualTable& dt) {
    TextList entries;
    // The whole SQL is upper-cased, so names are found without regard to case and the extracted
    // values come out upper-case. The 5 skipped characters are "WHERE".
    UString where = platform::upperCase(dt.SQLText());
    const std::size_t at = where.find(u"WHERE");
    if (at == UString::npos) return entries;
    where = where.substr(at + 5);
    for (const VirtualFieldDef& def : dt.FieldDefs()) {
        if (platform::sameText(def.name, u"DICOMSERVER")) continue;
        // Only the first place the field name appears after WHERE is used.
        const std::size_t name = where.find(platform::upperCase(def.name));
        if (name == UString::npos) continue;
        const std::size_t equals = where.find(u'=', name);
        const std::size_t open = equals == UString::npos ? UString::npos : where.find(u'\'', equals);
        const std::size_t close = open == UString::npos ? UString::npos : where.find(u'\'', open + 1);
        // The value is the first single-quoted text after the next "=": PATIENTID = ' 123 ' gives
        // 123. A field with no closing quote is left out.
        if (close == UString::npos) continue;
        const UString value = platform::trimmed(platform::UStringView(where).substr(open + 1, close - open - 1));
        const DicomTag tag = names.TagOfName(def.name);
        // Each entry has the form "group¤element¤value¤", which is then passed to
        // parseSearchEntries.
        entries.push_back(platform::intToText(tagGroup(tag)) + u"¤" + platform::intToText(tagElement(tag)) + u"¤" +
                          value + u"¤");
    }
    return entries;
}

}  // namespace

TextList DicomDirHandler::GetImageTypes(const UString& patientId, const TextList& SearchItems,
                                        const TextList& /*WhereList*/) {
    // WhereList plays no part here.
    const std::vector<SearchEntry> entries = parseSearchEntries(SearchItems);
    TextList types;
    forEachPatientFile(dicomdirkatalog + PatientFolder(patientId), patientId, false, [&](PatientFile& file) {
        IDicomDataSet& data = *file.dataSet;
        for (const SearchEntry& entry : entries) {
            // Gives one line per patient file and search entry, "modality¤element name¤value".
            // Duplicates are kept, so two files with the same value give two equal lines.
            types.push_back(data.GetValue(tags::Modality) + u"¤" +
                            data.GetElementName(tagGroup(entry.tag), tagElement(entry.tag)) + u"¤" +
                            data.GetValue(entry.tag));
        }
        // The walk never stops early, so every patient file is read.
        return false;
    });
    return types;
}

ImageList DicomDirHandler::GetImages(ImageFetchThread* /*thread*/, const UString& patientId, const UString& ImageType,
                                     bool /*forbildgruppering*/, int /*ImageCount*/) {
    ProgressScope progress(u"Hämtar bilder", u"Hämtar DICOMDir-bilderna, vänta...");
    const ImageTypeKey type = parseImageType(ImageType);
    ImageList records;
    try {
        forEachPatientFile(dicomdirkatalog + PatientFolder(patientId), patientId, false, [&](PatientFile& file) {
            IDicomDataSet& data = *file.dataSet;
            // "all" takes every file and byModality compares Modality. Otherwise the named
            // attribute is compared, and a name that TagOfName cannot resolve drops the file
            // instead of ending the walk.
            bool taken = type.all;
            if (type.byModality) taken = data.GetValue(tags::Modality) == type.value;
            if (!type.all && !type.byModality) {
                try {
                    taken = data.GetValue(data.TagOfName(type.name)) == type.value;
                } catch (const std::exception&) {
                    taken = false;
                }
            }
            // The loaded data set is handed to the record together with its path, so the file is
            // not read again.
            if (taken) records.push_back(std::make_unique<DicomImageData>(this, file.dataSet, file.path));
            return false;
        });
    } catch (const std::exception& error) {
        toolbox::MVShowError(u"Error in DicomDir.GetImages!" + UString(u"\r\r") + toolbox::errorText(error));
    }
    return records;
}

ImageList DicomDirHandler::GetAllDataSets(const TextList& SearchList, TextList& WhereList) {
    // SearchList is appended to the caller's WhereList. The caller sees the combined list, and
    // reusing the same WhereList makes it grow with each call.
    WhereList.insert(WhereList.end(), SearchList.begin(), SearchList.end());
    const std::vector<SearchEntry> conditions = parseSearchEntries(WhereList);
    ImageList records;
    // The search covers dicomdirkatalog itself, not one patient's folder, and reads each
    // non-picture file in full.
    for (const UString& path : toolbox::MVFindFiles(dicomdirkatalog, UString())) {
        if (isPictureFile(path, false)) continue;
        try {
            DicomDataSetPtr file = CoCDicomDataSet::Create();
            file->LoadFromFile(path);
            // std::all_of over no conditions gives true, so empty lists return every readable
            // file.
            const bool all = std::all_of(conditions.begin(), conditions.end(),
                                         [&](const SearchEntry& c) { return meetsCondition(*file, c); });
            if (all) records.push_back(std::make_unique<DicomImageData>(this, std::move(file)));
        } catch (const std::exception&) {
            // A file that cannot be read is not one of the answers.
        }
    }
    return records;
}

void DicomDirHandler::GetDataSet(const UString& patientId, const TextList& SearchItems, TMVVirtualTable& dt) {
    const UString folder = dicomdirkatalog + PatientFolder(patientId);
    if (!platform::fileSystem().directoryExists(folder)) return;
    const DicomDataSetPtr dictionary = CoCDicomDataSet::Create();
    // Without SearchItems, the conditions come from the table's own SQL. The new data set only
    // serves to turn field names into tags.
    const TextList search = SearchItems.empty() ? searchFromSql(*dictionary, dt) : SearchItems;
    const std::vector<SearchEntry> entries = parseSearchEntries(search);
    if (dt.FieldDefs().empty()) dt.DeleteFields();
    dt.DisableControls();
    for (const UString name : {u"SOPINSTANCEUID", u"STUDYINSTANCEUID"}) {
        // The two UID columns are added before Open if the table lacks them.
        if (!dt.FindFieldDef(name)) dt.AddFieldDef(name, VirtualFieldKind::Text, kUidFieldSize, true);
    }
    bool columnsAdded = false;
    dt.Open();
    forEachPatientFile(folder, patientId, false, [&](PatientFile& file) {
        IDicomDataSet& data = *file.dataSet;
        // Search columns are made once, from the first patient file visited, before any filtering.
        // An empty element name gets no column, and a column that already exists is reused.
        if (!columnsAdded) {
            for (const SearchEntry& entry : entries) {
                const UString name = data.GetElementName(tagGroup(entry.tag), tagElement(entry.tag));
                if (!name.empty() && !dt.FindFieldDef(name))
                    dt.AddFieldDef(name, VirtualFieldKind::Text, kSearchFieldSize);
            }
            columnsAdded = true;
        }
        // A row needs each non-blank search value to appear in the file's value, ignoring case;
        // blank values match anything.
        const bool taken = std::all_of(entries.begin(), entries.end(), [&](const SearchEntry& e) {
            return platform::trimmed(e.value).empty() || containsUpper(data.GetValue(e.tag), e.value);
        });
        if (!taken) return false;
        try {
            dt.Append();
            // DICOMSERVER is filled with servernamn only when the table has that column.
            if (dt.FindFieldDef(u"DICOMSERVER")) dt.SetFieldValue(u"DICOMSERVER", servernamn);
            dt.SetFieldValue(u"SOPINSTANCEUID", data.GetValue(tags::SopInstanceUid));
            dt.SetFieldValue(u"STUDYINSTANCEUID", data.GetValue(tags::StudyInstanceUid));
            for (const SearchEntry& entry : entries) {
                const UString name = data.GetElementName(tagGroup(entry.tag), tagElement(entry.tag));
                // Entries with no matching column are passed over in the row.
                if (dt.FindFieldDef(name)) dt.SetFieldValue(name, data.GetValue(entry.tag));
            }
            dt.Post();
        } catch (const std::exception& error) {
            toolbox::MVShowError(u"Error adding DICOM-object to list!\r\r" + toolbox::errorText(error));
        }
        return false;
    });
    // Close and EnableControls end the bracket that DisableControls and Open began.
    dt.Close();
    dt.EnableControls();
}

}  // namespace dicom
