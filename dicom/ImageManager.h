// The one object callers outside the image subsystem talk to: the global image manager over the global fan-out
// source. Also the subsystem's process-wide state: its lock and the global manager.
#pragma once

#include <memory>
#include <mutex>

#include "dicom/ImageData.h"

namespace dicom {

class ImageMultiHandler;

// The image-list operations of an image manager. (The tab, thumbnail and editor operations come with the image
// tabs.)
class IImageManager {
public:
    virtual ~IImageManager() = default;
    virtual void FillDataset(const UString& PatientId, const TextList& SearchList, TMVVirtualTable& dt) = 0;
    virtual ImageList GetDicomDataSets(const UString& PatientId, const UString& ImageType) = 0;
    virtual ImageList GetAllDicomDataSets(const TextList& SearchList, TextList& WhereList) = 0;
    virtual int GetDicomDataSetCount(const UString& PatientId) = 0;
};

class TDicomImageManager : public IImageManager {
public:
    explicit TDicomImageManager(std::unique_ptr<ImageHandler> handler) : m_handler(std::move(handler)) {}

    void FillDataset(const UString& PatientId, const TextList& SearchList, TMVVirtualTable& dt) override;
    // Every image of the type, for image grouping, as many as the count says there are.
    ImageList GetDicomDataSets(const UString& PatientId, const UString& ImageType) override;
    ImageList GetAllDicomDataSets(const TextList& SearchList, TextList& WhereList) override;
    int GetDicomDataSetCount(const UString& PatientId) override;

    ImageHandler& Handler() { return *m_handler; }

private:
    std::unique_ptr<ImageHandler> m_handler;
};

// The subsystem's lock. It exists from before the program's entry runs until the program ends; the fetch thread
// holds it while it works.
std::recursive_mutex& imageSubsystemLock();

// The global manager, or none before the first successful reading of the configuration.
IImageManager* DicomImageManager();
// Replaces the global manager: clears it, frees the previous one, stores the new one (none is allowed).
void SetDicomImageManager(std::unique_ptr<IImageManager> manager);

// The global fan-out source: the one inside the global manager, or the one a reading of the configuration is
// filling before the manager over it exists. None before the first reading.
ImageMultiHandler* GlobalMultiHandler();
// Starts a new, empty global fan-out source (freeing one that no manager took over) and returns it.
ImageMultiHandler& StartGlobalMultiHandler();
// Forgets the global manager and fan-out source, as at the program's start. Only for tests, which run many
// floaters in one process.
void resetImageSourcesForTests();
// Makes a manager over the fan-out source that the reading filled and makes it the global one.
void CreateGlobalManager();

// The DICOM sources' share of the floater's image count for `personnr` as KUNDER stores it. Reads the configuration
// first when there is no global manager. An error raised here ends the floater's whole image count.
int DicomImageCount(const UString& personnr);

}  // namespace dicom
