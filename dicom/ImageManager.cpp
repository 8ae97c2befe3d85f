#include "dicom/ImageManager.h"

#include "dicom/ImageMultiHandler.h"
#include "dicom/LoadDicomHandlers.h"

namespace dicom {

namespace {

// Made during the program's static initialisation, before its entry runs, and never destroyed before the end.
std::recursive_mutex subsystemLock;

std::unique_ptr<IImageManager> globalManager;
// The fan-out source being filled by a reading of the configuration that has not made its manager yet.
std::unique_ptr<ImageMultiHandler> pendingMultiHandler;

}  // namespace

void TDicomImageManager::FillDataset(const UString& PatientId, const TextList& SearchList, TMVVirtualTable& dt) {
    m_handler->GetDataSet(PatientId, SearchList, dt);
}

ImageList TDicomImageManager::GetDicomDataSets(const UString& PatientId, const UString& ImageType) {
    const int ImageCount = GetDicomDataSetCount(PatientId);
    return m_handler->GetImages(nullptr, PatientId, ImageType, true, ImageCount);
}

ImageList TDicomImageManager::GetAllDicomDataSets(const TextList& SearchList, TextList& WhereList) {
    return m_handler->GetAllDataSets(SearchList, WhereList);
}

int TDicomImageManager::GetDicomDataSetCount(const UString& PatientId) {
    return m_handler->GetImageCount(PatientId);
}

std::recursive_mutex& imageSubsystemLock() {
    return subsystemLock;
}

IImageManager* DicomImageManager() {
    return globalManager.get();
}

void SetDicomImageManager(std::unique_ptr<IImageManager> manager) {
    std::unique_ptr<IImageManager> previous = std::move(globalManager);
    previous.reset();
    globalManager = std::move(manager);
}

ImageMultiHandler* GlobalMultiHandler() {
    if (pendingMultiHandler) return pendingMultiHandler.get();
    auto* manager = dynamic_cast<TDicomImageManager*>(globalManager.get());
    return manager ? dynamic_cast<ImageMultiHandler*>(&manager->Handler()) : nullptr;
}

ImageMultiHandler& StartGlobalMultiHandler() {
    pendingMultiHandler = std::make_unique<ImageMultiHandler>();
    return *pendingMultiHandler;
}

void resetImageSourcesForTests() {
    pendingMultiHandler.reset();
    SetDicomImageManager(nullptr);
}

void CreateGlobalManager() {
    if (!pendingMultiHandler) return;
    SetDicomImageManager(std::make_unique<TDicomImageManager>(std::move(pendingMultiHandler)));
}

int DicomImageCount(const UString& personnr) {
    if (!DicomImageManager()) LoadDicomHandlers();
    // A configuration that could not be read has said so in its own message; the record database's images still
    // show.
    if (!DicomImageManager()) return 0;
    return DicomImageManager()->GetDicomDataSetCount(personnr);
}

}  // namespace dicom
