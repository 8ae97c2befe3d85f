// The one object callers outside the image subsystem talk to: the global image manager over the global fan-out
// source. Also the subsystem's process-wide state: its lock and the global manager.
#pragma once

#include <memory>
#include <mutex>

#include "dicom/BildEditor.h"
#include "dicom/ImageData.h"
#include "platform/ui/Graphics.h"

namespace ui {
class Control;
class PageControl;
class Panel;
class PopupMenu;
class ScrollBox;
}  // namespace ui

namespace dicom {

class ImageMultiHandler;
class TThumbDicom;

// What an image manager offers a program that shows images: image lists, the image-type tabs with their
// thumbnails, and the editor.
class IImageManager {
public:
    virtual ~IImageManager() = default;
    virtual std::unique_ptr<TBildEditorForm> CreateBildEditor() = 0;
    // The image categories' choice; this manager has none to offer.
    virtual void UpdateKategorier(ui::Control& combobox) = 0;
    // One tab per image type of the patient on the page control (see ImageTabs.cpp).
    virtual void UpdateFlikar(ui::PageControl& pageCtrl, const UString& PatientId, const TextList& SearchList,
                              ui::PopupMenu* popupmenu6, const TextList& WhereList) = 0;
    virtual void FillDataset(const UString& PatientId, const TextList& SearchList, TMVVirtualTable& dt) = 0;
    // Fills the active tab's scroll box with a thumbnail per image of the type.
    virtual void UpdateAktivFlik(ui::PageControl& pageCtrl, const UString& PatientId, const UString& ImageType,
                                 ui::PopupMenu* ppmenu, int ImageCount, ui::Panel* pnlUpdating) = 0;
    // The images of one type for thumbnails, newest first; `thread` is the fetch thread when it asks.
    virtual ImageList GetDICOMObjectsforThumbnails(ImageFetchThread* thread, const UString& PatientId,
                                                   const UString& ImageType, int ImageCount) = 0;
    virtual ImageList GetDicomDataSets(const UString& PatientId, const UString& ImageType) = 0;
    virtual ImageList GetAllDicomDataSets(const TextList& SearchList, TextList& WhereList) = 0;
    virtual int GetDicomDataSetCount(const UString& PatientId) = 0;
};

class TDicomImageManager : public IImageManager {
public:
    explicit TDicomImageManager(std::unique_ptr<ImageHandler> handler) : m_handler(std::move(handler)) {}

    // Creates no editor: this program has none.
    std::unique_ptr<TBildEditorForm> CreateBildEditor() override { return nullptr; }
    void UpdateKategorier(ui::Control& combobox) override;
    void UpdateFlikar(ui::PageControl& pageCtrl, const UString& PatientId, const TextList& SearchList,
                      ui::PopupMenu* popupmenu6, const TextList& WhereList) override;
    void UpdateAktivFlik(ui::PageControl& pageCtrl, const UString& PatientId, const UString& ImageType,
                         ui::PopupMenu* ppmenu, int ImageCount, ui::Panel* pnlUpdating) override;
    ImageList GetDICOMObjectsforThumbnails(ImageFetchThread* thread, const UString& PatientId, const UString& ImageType,
                                           int ImageCount) override;
    // Frees the thumbnails the scroll box owns, the last made first.
    void ClearAllThumbnails(ui::ScrollBox& sBox);
    // A thumbnail of `imgdata` (which it takes over) in the scroll box, at the next place of the rows.
    TThumbDicom& CreateDicomThumbNail2(ui::ScrollBox& ltempScrollBox, std::unique_ptr<MvImageData> imgdata,
                                       ui::Color clr, ui::PopupMenu* ppmenu);

    // The creator of the editor that thumbnails open; set by a program that has one (this one has none).
    TCreateBildEditor Fcreatefunc;

    void FillDataset(const UString& PatientId, const TextList& SearchList, TMVVirtualTable& dt) override;
    // Every image of the type, for image grouping, as many as the count says there are.
    ImageList GetDicomDataSets(const UString& PatientId, const UString& ImageType) override;
    ImageList GetAllDicomDataSets(const TextList& SearchList, TextList& WhereList) override;
    int GetDicomDataSetCount(const UString& PatientId) override;

    ImageHandler& Handler() { return *m_handler; }

private:
    std::unique_ptr<ImageHandler> m_handler;
};

// Where the next thumbnail goes, shared by every thumbnail the managers make. The managers never reset it; the
// size is the host program's to set (this one starts at nothing).
struct ThumbnailPlacement {
    int width = 0;
    int height = 0;
    int nextTop = 0;
    int nextLeft = 0;
    static constexpr int kSpacing = 2;
};
ThumbnailPlacement& thumbnailPlacement();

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
