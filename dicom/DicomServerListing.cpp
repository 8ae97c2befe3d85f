// The server's listings: the image types the patient has, a search across patients, and the listing table.
#include <algorithm>

#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomRequest.h"
#include "dicom/DicomTags.h"
#include "dicom/MVVirtualTable.h"
#include "dicom/ProgressScope.h"
#include "dicom/SearchEntry.h"

namespace dicom {

namespace {

// The type text of one response for one entry: modality, "¤", the attribute's name, "¤", the response's value.
UString typeText(IDicomDataSet& response, const SearchEntry& entry) {
    // For a response with Modality MR the text is "MR¤", the name GetElementName gives for the
    // entry's tag, "¤" and the response's value for that tag.
    const UString name = response.GetElementName(tagGroup(entry.tag), tagElement(entry.tag));
    return response.GetValue(tags::Modality) + u"¤" + name + u"¤" + response.GetValue(entry.tag);
}

// Adds the text once per accepting entry, repeated times times, so a series of 12 instances counts
// as 12 images; entries that do not accept the value add nothing.
void addTypeTexts(TextList& types, IDicomDataSet& response, const std::vector<SearchEntry>& entries, int times) {
    for (const SearchEntry& entry : entries) {
        if (!entry.accepts(response.GetValue(entry.tag))) continue;
        for (int i = 0; i < times; ++i) types.push_back(typeText(response, entry));
    }
}

// keyWhenAbsent keeps the first value for a tag, so with two entries on one tag only the first is
// sent.
void addEntryKeys(DicomRequest& request, const std::vector<SearchEntry>& entries) {
    for (const SearchEntry& entry : entries) request.keyWhenAbsent(entry.tag, entry.value);
}

// An image-level request for the patient with the entries' keys first, then defaults for the UIDs,
// dates and Modality that the entries did not set.
DicomRequest patientImages(const UString& patientId, const std::vector<SearchEntry>& entries, const UString& wildcard) {
    DicomRequest request(u"IMAGE");
    request.key(tags::PatientId, patientId);
    addEntryKeys(request, entries);
    request.keyWhenAbsent(tags::SopInstanceUid, UString())
        .keyWhenAbsent(tags::SopClassUid, UString())
        .keyWhenAbsent(tags::StudyInstanceUid, wildcard)
        .keyWhenAbsent(tags::SeriesInstanceUid, wildcard)
        .returnKeyWhenAbsent(tags::StudyDate)
        .returnKeyWhenAbsent(tags::SeriesDate)
        .returnKeyWhenAbsent(tags::AcquisitionDate)
        .returnKeyWhenAbsent(tags::Modality);
    return request;
}

// Case-insensitive substring test; an empty wanted text is found in any text.
bool containsUpper(const UString& found, const UString& wanted) {
    return platform::upperCase(found).find(platform::upperCase(wanted)) != UString::npos;
}

}  // namespace

TextList DicomHandler::GetImageTypes(const UString& patientId, const TextList& SearchItems,
                                     const TextList& /*WhereList*/) {
    ProgressScope progress(u"Hämtar bilder", u"Hämtar DICOM-bilderna, vänta...");
    const std::vector<SearchEntry> entries = parseSearchEntries(SearchItems);
    TextList types;
    // Below querylevel 2 one image-level find gives one text per response and accepting entry.
    if (querylevel != 2) {
        for (const DicomDataSetPtr& response :
             patientImages(patientId, entries, wildcard()).findForPatient(*this, patientId)) {
            addTypeTexts(types, *response, entries, 1);
        }
        return types;
    }
    const auto walk = [&](const UString& studies, bool single) {
        DicomRequest series(u"SERIES");
        series.key(tags::PatientId, patientId)
            .key(tags::StudyInstanceUid, studies)
            .key(tags::SeriesInstanceUid, wildcard());
        addEntryKeys(series, entries);
        series.returnKey(tags::SeriesDate)
            .returnKey(tags::SeriesTime)
            .returnKey(tags::Modality)
            .returnKey(tags::SeriesNumber)
            .returnKey(tags::NumberOfSeriesRelatedInstances);
        for (const DicomDataSetPtr& one : series.find(*this)) {
            // A series that reports its instance count adds its text that many times without an
            // image-level find; an unparsable count counts as 1.
            if (one->HasTagValue(tags::NumberOfSeriesRelatedInstances)) {
                const int times = platform::parseInt(one->GetValue(tags::NumberOfSeriesRelatedInstances)).value_or(1);
                addTypeTexts(types, *one, entries, times);
                continue;
            }
            DicomRequest images(u"IMAGE");
            images.key(tags::PatientId, patientId)
                .key(tags::StudyInstanceUid, single ? studies : wildcard())
                .key(tags::SeriesInstanceUid, one->GetValue(tags::SeriesInstanceUid));
            addEntryKeys(images, entries);
            images.returnKey(tags::SeriesDescription).returnKey(tags::ImageComments).returnKey(tags::SopInstanceUid);
            for (const DicomDataSetPtr& image : images.findForPatient(*this, patientId)) {
                // Series date, time and modality are copied onto images that lack them, so the
                // type texts and entries naming them still read a value.
                for (const DicomTag copied : {tags::SeriesDate, tags::SeriesTime, tags::Modality}) {
                    if (!image->HasTagValue(copied)) image->SetValue(copied, one->GetValue(copied), true);
                }
                addTypeTexts(types, *image, entries, 1);
            }
        }
    };
    // An entry on Study Date forces the study-level find and a walk per study, so the date is
    // matched per study.
    const bool byStudyDate =
        std::any_of(entries.begin(), entries.end(), [](const SearchEntry& e) { return e.tag == tags::StudyDate; });
    if (byStudyDate || getAllObjectsAtOnce < 2) {
        DicomRequest studies(u"STUDY");
        studies.key(tags::PatientId, patientId).key(tags::StudyInstanceUid, wildcard());
        addEntryKeys(studies, entries);
        studies.returnKeyWhenAbsent(tags::StudyDate);
        UString list;
        for (const DicomDataSetPtr& study : studies.find(*this)) {
            // A study is skipped when it carries an entry's attribute that the entry does not
            // accept, whatever the server itself matched.
            if (!std::all_of(entries.begin(), entries.end(), [&](const SearchEntry& e) {
                    return !study->HasTag(e.tag) || e.accepts(study->GetValue(e.tag));
                })) {
                continue;
            }
            const UString uid = study->GetValue(tags::StudyInstanceUid);
            // Each UID is followed by a backslash; the last one is cut off before the joined walk,
            // so two studies give "1.2\1.3".
            list += uid + u"\\";
            // getAllObjectsAtOnce 0 walks each study alone; 1 walks once with the joined list; 2
            // or more, without a Study Date entry, walks once with "*".
            if (getAllObjectsAtOnce == 0 || byStudyDate) walk(uid, true);
        }
        if (!byStudyDate && getAllObjectsAtOnce == 1 && !list.empty()) walk(list.substr(0, list.size() - 1), false);
    } else {
        walk(u"*", false);
    }
    return types;
}

// Searches across patients: Patient ID is returned rather than matched unless an entry sets it. A
// response is kept when every condition with a value is found in it case-insensitively, and then
// gets its patient name from the server, one lookup per kept response.
ImageList DicomHandler::GetAllDataSets(const TextList& SearchList, TextList& WhereList) {
    ProgressScope progress(u"Hämtar bilder", u"Hämtar DICOM-bilderna, vänta...");
    const std::vector<SearchEntry> entries = parseSearchEntries(SearchList);
    const std::vector<SearchEntry> conditions = parseSearchEntries(WhereList);
    DicomRequest request(u"IMAGE");
    addEntryKeys(request, entries);
    request.keyWhenAbsent(tags::SopInstanceUid, UString())
        .keyWhenAbsent(tags::SopClassUid, UString())
        .keyWhenAbsent(tags::StudyInstanceUid, wildcard())
        .keyWhenAbsent(tags::SeriesInstanceUid, wildcard())
        .keyWhenAbsent(tags::PatientId, UString())
        .returnKeyWhenAbsent(tags::StudyDate)
        .returnKeyWhenAbsent(tags::SeriesDate)
        .returnKeyWhenAbsent(tags::AcquisitionDate);
    ImageList records;
    for (DicomDataSetPtr& response : request.find(*this)) {
        const bool accepted = std::all_of(conditions.begin(), conditions.end(), [&](const SearchEntry& c) {
            return c.value.empty() || containsUpper(response->GetValue(c.tag), c.value);
        });
        if (!accepted) continue;
        response->SetValue(tags::PatientName, LookupPatientNameOnServer(response->GetValue(tags::PatientId)), true);
        markFoundOnly(*response);
        records.push_back(std::make_unique<DicomImageData>(this, std::move(response)));
    }
    return records;
}

void DicomHandler::GetDataSet(const UString& patientId, const TextList& SearchItems, TMVVirtualTable& dt) {
    ProgressScope progress(u"Hämtar bilder", u"Hämtar DICOM-bilderna, vänta...");
    const std::vector<SearchEntry> entries = parseSearchEntries(SearchItems);
    // The handler columns are added only when missing, so the table can be filled again.
    if (!dt.FindFieldDef(u"MV_DICOMOBJECT")) dt.AddFieldDef(u"MV_DICOMOBJECT", VirtualFieldKind::Blob, 100000000);
    if (!dt.FindFieldDef(u"MV_DICOMHANDLER")) dt.AddFieldDef(u"MV_DICOMHANDLER", VirtualFieldKind::Integer, 0);
    DicomDataSetList responses;
    // At querylevel 2 each series of the patient gets its own image find, its exact study and
    // series keys replacing the wildcard defaults.
    if (querylevel == 2) {
        DicomRequest studies(u"STUDY");
        for (const auto& [study, series] : seriesOf(patientId, studies)) {
            DicomRequest images = patientImages(patientId, entries, wildcard());
            images.key(tags::StudyInstanceUid, study).key(tags::SeriesInstanceUid, series);
            DicomDataSetList found = images.findForPatient(*this, patientId);
            std::move(found.begin(), found.end(), std::back_inserter(responses));
        }
    } else {
        responses = patientImages(patientId, entries, wildcard()).findForPatient(*this, patientId);
    }
    dt.Open();
    for (const DicomDataSetPtr& response : responses) {
        // A row is written only when every entry's value is found case-insensitively in the
        // response; an entry with an empty value always passes.
        const bool matches = std::all_of(entries.begin(), entries.end(), [&](const SearchEntry& e) {
            return containsUpper(response->GetValue(e.tag), e.value);
        });
        if (!matches) continue;
        dt.Append();
        if (dt.FindFieldDef(u"DICOMSERVER")) {
            // Filled only when the table has the column, as "remoteAe, peer: port" from this
            // handler's settings.
            dt.SetFieldValue(u"DICOMSERVER", remoteAe + u", " + peer + u": " + platform::intToText(port));
        }
        // Each row stores this handler's uniktnr.
        dt.SetFieldValue(u"MV_DICOMHANDLER", data::Variant(uniktnr));
        for (const auto& [column, tag] : {std::pair<const char16_t*, DicomTag>{u"SOPINSTANCEUID", tags::SopInstanceUid},
                                          {u"STUDYINSTANCEUID", tags::StudyInstanceUid},
                                          {u"SERIESINSTANCEUID", tags::SeriesInstanceUid}}) {
            if (dt.FindFieldDef(column)) dt.SetFieldValue(column, response->GetValue(tag));
        }
        for (const SearchEntry& entry : entries) {
            // Entry values go to columns named by the element's name; entries without such a
            // column are not stored.
            const UString name = response->GetElementName(tagGroup(entry.tag), tagElement(entry.tag));
            if (dt.FindFieldDef(name)) dt.SetFieldValue(name, response->GetValue(entry.tag));
        }
        dt.Post();
    }
}

}  // namespace dicom
