// The fan-out source: holds the configured sources and presents them as one, asking each in turn in the form(s) of
// the personal identity number it wants. A failing source costs its own contribution and one message; the others
// still answer.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dicom/ImageData.h"

namespace dicom {

class ImageMultiHandler : public ImageHandler {
public:
    std::unique_ptr<BasicImageData> GetImage(const UString& patientId, const UString& ImageID, const UString& StudyUID,
                                             const UString& SeriesUID) override;
    std::unique_ptr<BasicImageData> GetDicomObjectWithMOVE(const UString& patientId, const UString& SopInstanceUid,
                                                           const UString& StudyUID, const UString& SeriesUID) override;
    int GetImageCount(const UString& patientId) override;
    ImageList GetAllDataSets(const TextList& SearchList, TextList& WhereList) override;
    ImageList GetImages(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                        bool forbildgruppering, int ImageCount) override;
    TextList GetImageTypes(const UString& patientId, const TextList& SearchItems, const TextList& WhereList) override;
    void GetDataSet(const UString& patientId, const TextList& SearchItems, TMVVirtualTable& dt) override;

    // The configured sources, in the order the configuration appended them; owned.
    std::vector<std::unique_ptr<ImageHandler>>& Handlers() { return m_handlers; }

private:
    // Reads the configuration when no source is there yet (a site without DICOM rows reads it on every call).
    void loadWhenEmpty();
    // Each taking-part source once per pass; `ask` is called with the source and the patient id of the pass.
    // A failure is reported and ends the source (passesGuarded false) or only the pass (true). `ask` returns true
    // to stop the whole search.
    void forEachPass(const UString& patientId, const std::function<bool(const ImageHandler&)>& takesPart,
                     bool passesGuarded, ImageFetchThread* thread,
                     const std::function<bool(ImageHandler&, const UString&)>& ask);
    std::unique_ptr<BasicImageData> firstFound(
        const UString& patientId,
        const std::function<std::unique_ptr<BasicImageData>(ImageHandler&, const UString&)>& fetch);

    std::vector<std::unique_ptr<ImageHandler>> m_handlers;
};

}  // namespace dicom
