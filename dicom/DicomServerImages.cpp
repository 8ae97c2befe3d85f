// The server's image lists: the patient's images of one type, found or retrieved by the source's thumbnail kind,
// with the question before a retrieve of more images than the server is set to fetch.
#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomRequest.h"
#include "dicom/DicomTags.h"
#include "dicom/ImageType.h"
#include "dicom/ProgressScope.h"
#include "toolbox/FolderHelpers.h"
#include "toolbox/MessageBoxes.h"

namespace dicom {

namespace {

// The type's key in a request: the modality, the named attribute with the wanted value (empty stands for the
// server's text for an empty value), or for all images the return key Image Comments.
void addTypeKey(DicomRequest& request, const ImageTypeKey& type, const UString& emptyValue) {
    // An empty key in a C-FIND matches any value, so an empty wanted value is sent as emptyValue
    // instead; named attributes are looked up by name in the request's own data set.
    if (type.all) {
        request.returnKey(tags::ImageComments);
    } else if (type.byModality) {
        request.key(tags::Modality, type.value);
    } else {
        request.key(request.dataSet().TagOfName(type.name), type.value.empty() ? emptyValue : type.value);
    }
}

// Exact comparison of the response's modality or named attribute with the wanted value; every
// response matches when the type covers all images.
bool matchesType(IDicomDataSet& response, const ImageTypeKey& type) {
    if (type.all) return true;
    if (type.byModality) return response.GetValue(tags::Modality) == type.value;
    return response.GetValue(response.TagOfName(type.name)) == type.value;
}

// Wraps each data set as a record sourced from this handler, passing each through markFoundOnly
// first when foundOnly is set; the list is consumed.
ImageList recordsOf(DicomHandler& source, DicomDataSetList dataSets, bool foundOnly) {
    ImageList records;
    for (DicomDataSetPtr& dataSet : dataSets) {
        if (foundOnly) markFoundOnly(*dataSet);
        records.push_back(std::make_unique<DicomImageData>(&source, std::move(dataSet)));
    }
    return records;
}

// Joins UIDs with backslashes, the DICOM value delimiter, so one key matches a list: {"1.2",
// "1.3"} gives "1.2\1.3"; an empty vector gives an empty text.
UString joined(const std::vector<UString>& uids) {
    UString list;
    for (const UString& uid : uids) list += (list.empty() ? UString() : UString(u"\\")) + uid;
    return list;
}

}  // namespace

// True without asking when maxmoveitems is zero or less or covers count; with maxmoveitems 50 and
// count 120 the user is asked, through the fetch thread when there is one, otherwise with a modal
// yes/no box.
bool DicomHandler::mayMove(ImageFetchThread* thread, int count) const {
    if (maxmoveitems <= 0 || maxmoveitems >= count) return true;
    const UString question = u"Det finns totalt" + UString(u" ") + platform::intToText(count) + u" " +
                             u"bilder att hämta." + u"\r" + u"DICOM-servern är dock inställd på att hämta max" + u" " +
                             platform::intToText(maxmoveitems) + u" " + u"bilder" + u"!" + u"\r\r" +
                             u"Hämta alla bilder ändå?";
    if (thread) return thread->ThreadquBox(question);
    return toolbox::MVAskYesNo(question) == ui::ModalResult::Yes;
}

ImageList DicomHandler::GetImages(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                                  bool /*forbildgruppering*/, int ImageCount) {
    ProgressScope progress(u"Hämtar bilder", u"Hämtar DICOM-bilderna, vänta...");
    // The progress notice spans the whole fetch; querylevel 2 walks studies and series, any other
    // value queries at image level.
    if (querylevel == 2) return imagesByLevelWalk(thread, patientId, ImageType, ImageCount);
    return imagesAtImageLevel(thread, patientId, ImageType, ImageCount);
}

ImageList DicomHandler::imagesAtImageLevel(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                                           int ImageCount) {
    const ImageTypeKey type = parseImageType(ImageType);
    DicomRequest request(u"IMAGE");
    request.key(tags::PatientId, patientId);
    addTypeKey(request, type, searchtomstring);
    request.keyWhenAbsent(tags::SopInstanceUid, UString())
        .keyWhenAbsent(tags::SopClassUid, UString())
        .keyWhenAbsent(tags::StudyInstanceUid, wildcard())
        .keyWhenAbsent(tags::SeriesInstanceUid, wildcard())
        .returnKeyWhenAbsent(tags::StudyDate)
        .returnKeyWhenAbsent(tags::SeriesDate)
        .returnKeyWhenAbsent(tags::AcquisitionDate);

    // For ttHelaBilden a source with IncludeInMove off returns nothing, and the list is retrieved
    // as a whole only when ImageCount is positive and mayMove allows it.
    bool retrieveAll = false;
    if (ThumbType == ttHelaBilden) {
        if (!IncludeInMove) return {};
        retrieveAll = ImageCount > 0 && mayMove(thread, ImageCount);
    } else if (ThumbType == ttEndastThumbnail && MervantaPACS) {
        request.key(tags::IconImageSequence, UString());
    }
    DicomDataSetList responses = request.findForPatient(*this, patientId);
    // A server that walks its levels strictly does not match a series attribute (Modality) at image level: what it
    // answers is checked here.
    std::erase_if(responses, [&](const DicomDataSetPtr& response) {
        if (type.all) return false;
        const DicomTag key = type.byModality ? tags::Modality : response->TagOfName(type.name);
        return response->HasTagValue(key) && !matchesType(*response, type);
    });
    if (retrieveAll) {
        // The images are retrieved by their instance UIDs, each by its study and series: an archive resolves a
        // retrieve by its unique keys, not by a patient's number at image level.
        ImageList retrieved;
        for (const DicomDataSetPtr& response : responses) {
            DicomRequest one = imageLookup(patientId, response->GetValue(tags::SopInstanceUid),
                                           response->GetValue(tags::StudyInstanceUid),
                                           response->GetValue(tags::SeriesInstanceUid), true);
            // Each lookup is its own C-MOVE, so n images cost n retrieves; the records are not
            // marked found-only.
            ImageList records = recordsOf(*this, one.move(*this, tsNodeChoice), false);
            std::move(records.begin(), records.end(), std::back_inserter(retrieved));
        }
        return retrieved;
    }

    ImageList records;
    std::vector<UString> toRetrieve;
    for (DicomDataSetPtr& response : responses) {
        const bool hasIcon = response->HasTagValue(tags::IconImageSequence);
        // ttEndastInfo keeps every response as a found-only record, and ttEndastThumbnail does so
        // for those that brought an icon.
        if (ThumbType == ttEndastInfo || (hasIcon && ThumbType == ttEndastThumbnail)) {
            markFoundOnly(*response);
            records.push_back(std::make_unique<DicomImageData>(this, std::move(response)));
            continue;
        }
        // Otherwise a picture is fetched for ttHelaBilden, or for an iconless response when
        // Ifnothumbgetimage is set; matchesType then skips responses lacking the type's value,
        // which the filter above let through.
        const bool needsPicture = ThumbType == ttHelaBilden || (!hasIcon && Ifnothumbgetimage);
        if (!needsPicture || !matchesType(*response, type)) continue;
        const UString uid = response->GetValue(tags::SopInstanceUid);
        // A non-zero getAllObjectsAtOnce defers the UID to one combined retrieve after the loop.
        if (getAllObjectsAtOnce != 0) {
            toRetrieve.push_back(uid);
            continue;
        }
        // GetDicomImage does not read its last argument; it retrieves with tsNodeChoice and
        // returns nullptr when nothing comes back, which skips the image.
        DicomDataSetPtr image = GetDicomImage(patientId, uid, response->GetValue(tags::StudyInstanceUid),
                                              response->GetValue(tags::SeriesInstanceUid), tsImplicitLittleEndian);
        if (!image) continue;
        auto record = std::make_unique<DicomImageData>(this, std::move(image));
        record->TempBitmapFilename = toolbox::MVGetTempFolder() + uid + u"." + u"0" + u".bmp";
        records.push_back(std::move(record));
    }
    if (toRetrieve.empty()) return records;

    // One request carries all deferred UIDs joined by backslashes, with wildcard study and series
    // keys.
    DicomRequest combined(u"IMAGE");
    combined.key(tags::PatientId, patientId)
        .key(tags::SopInstanceUid, joined(toRetrieve))
        .key(tags::StudyInstanceUid, wildcard())
        .key(tags::SeriesInstanceUid, wildcard())
        .returnKey(tags::StudyDate)
        .returnKey(tags::SeriesDate)
        .returnKey(tags::Modality)
        .returnKey(tags::ImageComments)
        .key(tags::IconImageSequence, UString());
    // mayMove is asked again for the deferred count; if declined, the same keys are only found and
    // the records marked found-only.
    const bool move = mayMove(thread, static_cast<int>(toRetrieve.size()));
    ImageList fetched = move ? recordsOf(*this, combined.move(*this, tsImplicitLittleEndian), false)
                             : recordsOf(*this, combined.findForPatient(*this, patientId), true);
    std::move(fetched.begin(), fetched.end(), std::back_inserter(records));
    return records;
}

// Walks study, series and image levels, filtering by the type at each; whether to retrieve is
// decided before any find, from ImageCount.
ImageList DicomHandler::imagesByLevelWalk(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                                          int ImageCount) {
    bool retrieve = ThumbType == ttHelaBilden && IncludeInMove;
    if (retrieve) retrieve = mayMove(thread, ImageCount);
    const ImageTypeKey type = parseImageType(ImageType);

    DicomDataSetList found;
    const auto walk = [&](const UString& studies) {
        DicomRequest series(u"SERIES");
        series.key(tags::PatientId, patientId)
            .key(tags::StudyInstanceUid, studies)
            .key(tags::SeriesInstanceUid, wildcard())
            .returnKey(tags::Modality);
        for (const DicomDataSetPtr& one : series.find(*this)) {
            DicomRequest images(u"IMAGE");
            // At image level a single study UID is sent as is, but a backslash list or "*" becomes
            // a wildcard, since the series UID already names the series.
            images.key(tags::PatientId, patientId)
                .key(tags::StudyInstanceUid,
                     studies == u"*" || studies.find(u'\\') != UString::npos ? wildcard() : studies)
                .key(tags::SeriesInstanceUid, one->GetValue(tags::SeriesInstanceUid))
                .returnKey(tags::SopInstanceUid)
                .returnKey(tags::Modality)
                .returnKey(tags::ImageComments);
            if (!type.all && !type.byModality) images.keyWhenAbsent(images.dataSet().TagOfName(type.name), type.value);
            for (DicomDataSetPtr& image : images.findForPatient(*this, patientId)) {
                // An image without Modality takes its series' value, so a modality type can match
                // images whose server keeps Modality only at series level.
                if (image->GetValue(tags::Modality).empty())
                    image->SetValue(tags::Modality, one->GetValue(tags::Modality), true);
                if (matchesType(*image, type)) found.push_back(std::move(image));
            }
        }
    };
    // A StudyDate type needs the study-level find so the date is matched there.
    // getAllObjectsAtOnce 0 walks each study alone, 1 walks once with all study UIDs joined, e.g.
    // "1.2\1.3", and 2 or more walks once with "*" (or per study for a StudyDate type).
    if (platform::upperCase(type.name) == u"STUDYDATE" || getAllObjectsAtOnce < 2) {
        DicomRequest studies(u"STUDY");
        studies.key(tags::PatientId, patientId).key(tags::StudyInstanceUid, wildcard()).returnKey(tags::StudyDate);
        if (type.byModality) studies.key(tags::Modality, type.value);
        if (!type.all && !type.byModality) studies.keyWhenAbsent(studies.dataSet().TagOfName(type.name), type.value);
        UString list;
        for (const DicomDataSetPtr& study : studies.find(*this)) {
            const UString uid = study->GetValue(tags::StudyInstanceUid);
            if (getAllObjectsAtOnce == 1) {
                list += (list.empty() ? UString() : UString(u"\\")) + uid;
            } else {
                walk(uid);
            }
        }
        if (getAllObjectsAtOnce == 1 && !list.empty()) walk(list);
    } else {
        walk(u"*");
    }
    // Without a retrieve, or with nothing found, the results stay found-only records; otherwise
    // one combined C-MOVE fetches every found UID.
    if (!retrieve || found.empty()) return recordsOf(*this, std::move(found), true);
    std::vector<UString> uids;
    for (const DicomDataSetPtr& image : found) uids.push_back(image->GetValue(tags::SopInstanceUid));
    DicomRequest combined(u"IMAGE");
    combined.key(tags::PatientId, patientId)
        .key(tags::SopInstanceUid, joined(uids))
        .key(tags::StudyInstanceUid, wildcard())
        .key(tags::SeriesInstanceUid, wildcard());
    return recordsOf(*this, combined.move(*this, tsImplicitLittleEndian), false);
}

}  // namespace dicom
