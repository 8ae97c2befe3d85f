/*
 * Presents the configured image sources as one by asking each source that takes part, once per
 * form of the patient id it stores, and merging the answers. forEachPass holds the shared loop: it
 * filters sources, walks patientIdPasses, and reports a thrown std::exception through
 * reportSourceFailure. Counts and type lists drop a source's remaining passes after a failure,
 * while image lists and single-record lookups go on with the next pass. Each public method first
 * reads the configuration when no source is held yet.
 */
#include "dicom/ImageMultiHandler.h"

#include <algorithm>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/LoadDicomHandlers.h"
#include "dicom/MVVirtualTable.h"
#include "dicom/PatientIdPasses.h"
#include "dicom/ProgressScope.h"
#include "dicom/SourceFailure.h"

namespace dicom {

namespace {

// Only server and folder sources answer the lists and counts; the single-record lookups ask every
// IncludeInMove handler without this test.
bool isSource(const ImageHandler& handler) {
    return dynamic_cast<const DicomHandler*>(&handler) || dynamic_cast<const DicomDirHandler*>(&handler);
}

bool autoConnected(const ImageHandler& handler) {
    return handler.AutoConnect && isSource(handler);
}

}  // namespace

void ImageMultiHandler::loadWhenEmpty() {
    if (m_handlers.empty()) LoadDicomHandlers();
}

void ImageMultiHandler::forEachPass(const UString& patientId, const std::function<bool(const ImageHandler&)>& takesPart,
                                    bool passesGuarded, ImageFetchThread* thread,
                                    const std::function<bool(ImageHandler&, const UString&)>& ask) {
    for (const std::unique_ptr<ImageHandler>& source : m_handlers) {
        if (!takesPart(*source)) continue;
        for (const UString& id : patientIdPasses(source->PatientIdType, patientId)) {
            try {
                if (ask(*source, id)) return;
            } catch (const std::exception& error) {
                reportSourceFailure(*source, error, thread);
                if (!passesGuarded) break;
            }
        }
    }
}

int ImageMultiHandler::GetImageCount(const UString& patientId) {
    loadWhenEmpty();
    int count = 0;
    // Each pass adds its own count, so a pidBoth source contributes the sum of both answers, and
    // what earlier passes added stays if a later one throws.
    forEachPass(patientId, autoConnected, false, nullptr, [&](ImageHandler& source, const UString& id) {
        count += source.GetImageCount(id);
        return false;
    });
    return count;
}

TextList ImageMultiHandler::GetImageTypes(const UString& patientId, const TextList& SearchItems,
                                          const TextList& WhereList) {
    loadWhenEmpty();
    TextList types;
    forEachPass(patientId, autoConnected, false, nullptr, [&](ImageHandler& source, const UString& id) {
        TextList answer = source.GetImageTypes(id, SearchItems, WhereList);
        types.insert(types.end(), answer.begin(), answer.end());
        return false;
    });
    // Answers are merged without removing repeats, so a type two sources know appears twice; since
    // std::sort is not stable, entries equal apart from case keep no fixed order.
    std::sort(types.begin(), types.end(),
              [](const UString& a, const UString& b) { return platform::upperCase(a) < platform::upperCase(b); });
    return types;
}

ImageList ImageMultiHandler::GetAllDataSets(const TextList& SearchList, TextList& WhereList) {
    loadWhenEmpty();
    ImageList all;
    // Each source is asked once with the search conditions, not per patient-id pass, and the same
    // WhereList goes to each in turn, so what one source appends is seen by the next.
    ProgressScope progress(u"Hämtar bilder", u"Hämtar DICOM-bilderna, vänta...");
    for (const std::unique_ptr<ImageHandler>& source : m_handlers) {
        if (!autoConnected(*source)) continue;
        try {
            ImageList answer = source->GetAllDataSets(SearchList, WhereList);
            std::move(answer.begin(), answer.end(), std::back_inserter(all));
        } catch (const std::exception& error) {
            reportSourceFailure(*source, error, nullptr);
        }
    }
    return all;
}

void ImageMultiHandler::GetDataSet(const UString& patientId, const TextList& SearchItems, TMVVirtualTable& dt) {
    loadWhenEmpty();
    for (const std::unique_ptr<ImageHandler>& source : m_handlers) {
        if (!autoConnected(*source)) continue;
        // The table is closed before each taking-part source fills it; a failure is reported and
        // skips that source's remaining passes.
        dt.Close();
        for (const UString& id : patientIdPasses(source->PatientIdType, patientId)) {
            try {
                source->GetDataSet(id, SearchItems, dt);
            } catch (const std::exception& error) {
                reportSourceFailure(*source, error, nullptr);
                break;
            }
        }
    }
}

ImageList ImageMultiHandler::GetImages(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                                       bool forbildgruppering, int ImageCount) {
    loadWhenEmpty();
    ImageList all;
    const auto takesPart = [&](const ImageHandler& source) {
        // For image grouping a source takes part by IncludeInBildGruppering, otherwise by
        // AutoConnect.
        return isSource(source) && (forbildgruppering ? source.IncludeInBildGruppering : source.AutoConnect);
    };
    // Guarded passes: a failure is reported through the fetch thread when there is one, and the
    // source's other pass is still asked. Records append in source order, then pass order.
    forEachPass(patientId, takesPart, true, thread, [&](ImageHandler& source, const UString& id) {
        ImageList answer = source.GetImages(thread, id, ImageType, forbildgruppering, ImageCount);
        std::move(answer.begin(), answer.end(), std::back_inserter(all));
        return false;
    });
    return all;
}

std::unique_ptr<BasicImageData> ImageMultiHandler::firstFound(
    const UString& patientId,
    const std::function<std::unique_ptr<BasicImageData>(ImageHandler&, const UString&)>& fetch) {
    loadWhenEmpty();
    std::unique_ptr<BasicImageData> found;
    const auto inMove = [](const ImageHandler& source) { return source.IncludeInMove; };
    forEachPass(patientId, inMove, true, nullptr, [&](ImageHandler& source, const UString& id) {
        found = fetch(source, id);
        // The first non-null record stops the search; a source that throws is reported and the
        // next pass or source is asked.
        return found != nullptr;
    });
    return found;
}

std::unique_ptr<BasicImageData> ImageMultiHandler::GetImage(const UString& patientId, const UString& ImageID,
                                                            const UString& StudyUID, const UString& SeriesUID) {
    return firstFound(patientId, [&](ImageHandler& source, const UString& id) {
        return source.GetImage(id, ImageID, StudyUID, SeriesUID);
    });
}

std::unique_ptr<BasicImageData> ImageMultiHandler::GetDicomObjectWithMOVE(const UString& patientId,
                                                                          const UString& SopInstanceUid,
                                                                          const UString& StudyUID,
                                                                          const UString& SeriesUID) {
    return firstFound(patientId, [&](ImageHandler& source, const UString& id) {
        return source.GetDicomObjectWithMOVE(id, SopInstanceUid, StudyUID, SeriesUID);
    });
}

}  // namespace dicom
