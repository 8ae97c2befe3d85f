// The image manager's operations for a program that shows a patient's images: one tab per image type on a page
// control, the active tab's scroll box filled with thumbnails in rows, and the images for thumbnails.

#include "dicom/ImageManager.h"
#include "dicom/ImageOrder.h"
#include "dicom/ProgressScope.h"
#include "dicom/ThumbnailDicom.h"
#include "platform/data/Query.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollBox.h"
#include "toolbox/DisplayHelpers.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/QueryHelpers.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/TextHelpers.h"

namespace dicom {

namespace {

// Shown when a fetch returns an empty list, by UpdateAktivFlik directly and by
// GetDICOMObjectsforThumbnails through the fetch thread when it has one.
constexpr char16_t kNoImagesText[] =
    u"Inga bilder returnerades från de DICOM-servrar intällda att göra MOVE från!\r\rKontrollera att "
    u"DICOM-servrarna är tillgängliga samt att LocalAE är rätt konfigurerat i Systemregistret och på "
    u"DICOM-servrarna.";
// Put before the exception's text when loading images throws.
constexpr char16_t kLoadFailedText[] = u"Det gick inte att ladda bilderna!\r\r";
// The image indexes of tabs: 0 for those the program made for one attribute value, 1 for those made here.
constexpr int kValueTab = 0;
constexpr int kTypeTab = 1;
// The cursor the platform shows while something is dragged (crDrag).
constexpr int kDragCursor = -12;

// Hints are compared in this form, so " ct " and "CT" give the same key.
UString key(const UString& text) {
    return platform::upperCase(platform::trimmed(text));
}

// Room for the tab's count after its caption: as wide as its digits and 5 pixels more.
UString countSpace(const ui::PageControl& pageCtrl, const ui::TabSheet& tab) {
    // The width follows the tag's decimal digits: a tag of 12 gives 2 digits, so the padding
    // covers 2 digits and 5 pixels.
    const int digits = static_cast<int>(platform::intToText(static_cast<int>(tab.tag)).size());
    return toolbox::MVBlankPadding(pageCtrl, digits, 5);
}

// The first tab whose image index `takes` and whose hint, trimmed and upper-cased, is `hintKey`.
ui::TabSheet* findTab(ui::PageControl& pageCtrl, const UString& hintKey, bool (*takes)(int imageIndex)) {
    // Pages are searched in page order, so when two tabs share a hint key, the one with the lower
    // page index is found.
    for (int i = 0; i < pageCtrl.pageCount(); ++i) {
        ui::TabSheet& tab = pageCtrl.page(i);
        if (takes(tab.imageIndex) && key(tab.hint()) == hintKey) return &tab;
    }
    return nullptr;
}
bool valueTab(int imageIndex) {
    return imageIndex == kValueTab;
}
// Lets the lookup by value alone match a tab of any image index.
bool anyTab(int) {
    return true;
}
// Matches tabs made for a value and tabs made here, so a repeated type finds the tab an earlier
// pass or call created.
bool valueOrTypeTab(int imageIndex) {
    return imageIndex <= kTypeTab;
}

UString fieldText(data::Query& query, const char16_t* name) {
    return query.FieldByName(name).AsString();
}

// A new tab's caption: the SOP class's note or name from DICOMSOPCLASSES, or the attribute's note from DICOMTAGS
// followed by the value. A query that fails has said so; the caption then lacks what it would have given.
UString typeCaption(const UString& attributeName, const UString& value) {
    // For the SOP class attribute the caption comes from DICOMSOPCLASSES alone and the value is
    // not appended; no matching row gives an empty caption.
    if (key(attributeName) == u"SOPCLASSUID") {
        const auto query =
            toolbox::MVOpenQuery(u"SELECT SOPCLASSNAME, MODNOTE FROM DICOMSOPCLASSES WHERE SOPCLASSUID = :SOPCLASSUID",
                                 false, {{u"SOPCLASSUID", platform::trimmed(value)}});
        if (!query || query->Eof()) return {};
        const UString note = fieldText(*query, u"MODNOTE");
        // MODNOTE wins unless it is blank after trimming; then SOPCLASSNAME is used.
        return platform::trimmed(note).empty() ? fieldText(*query, u"SOPCLASSNAME") : note;
    }
    const auto query = toolbox::MVOpenQuery(u"SELECT MODNOTE FROM DICOMTAGS WHERE TAGNAME = :TAGNAME", false,
                                            {{u"TAGNAME", platform::trimmed(attributeName)}});
    // When DICOMTAGS has no row or the query fails, the note is empty and the caption is the value
    // alone.
    const UString note = query && !query->Eof() ? fieldText(*query, u"MODNOTE") : UString();
    return note + value;
}

ui::Color tabBackground() {
    // A stored text that does not parse as an integer leaves the tab on the button-face colour.
    const UString stored = toolbox::MVReadFromRegistry(u"TabsheetBKGColor", u"DefaultColor");
    const std::optional<int> color = platform::parseInt(stored);
    return color ? static_cast<ui::Color>(*color) : ui::colors::BtnFace;
}

ui::TabSheet& newTypeTab(ui::PageControl& pageCtrl, const UString& attributeName, const UString& value,
                         ui::PopupMenu* popupmenu6) {
    // The tab is owned by the page control. Its hint "name - value" is what later lookups match
    // through key(), and its client-aligned scroll box is where UpdateAktivFlik puts the
    // thumbnails.
    auto& tab = pageCtrl.createOwned<ui::TabSheet>(u"");
    tab.setHint(platform::trimmed(attributeName + u" - " + value));
    tab.setCaption(typeCaption(attributeName, value));
    tab.imageIndex = kTypeTab;
    // The tag counts the types the tab stands for, starting with the one that made it. countSpace
    // sizes the caption padding from it, and UpdateAktivFlik fills only tabs whose tag is above 0.
    tab.tag = 1;
    tab.setPageControl(&pageCtrl);
    auto& box = tab.createOwned<ui::ScrollBox>(u"");
    box.setParent(&tab);
    box.setAlign(ui::Align::Client);
    box.setPopupMenu(popupmenu6);
    box.setColor(tabBackground());
    return tab;
}

// Enables and redraws the page control however the rebuilding ends.
class RebuildScope {
public:
    explicit RebuildScope(ui::PageControl& pageCtrl) : pageCtrl_(pageCtrl) { pageCtrl_.setEnabled(false); }
    ~RebuildScope() {
        pageCtrl_.setEnabled(true);
        pageCtrl_.invalidate();
    }
    // A copy would run the destructor twice, enabling and redrawing twice.
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

private:
    ui::PageControl& pageCtrl_;
};

// With a fetch thread the message goes through the thread's own box call; without one it goes
// straight to a message box.
void showInformation(ImageFetchThread* thread, const UString& text) {
    if (thread) {
        thread->ThreadiBox(text);
    } else {
        toolbox::MVShowInfo(text);
    }
}

void showError(ImageFetchThread* thread, const UString& text) {
    if (thread) {
        thread->ThreadiuBox(text);
    } else {
        toolbox::MVShowError(text);
    }
}

// Every record a source returns is an MvImageData; anything else would show as a thumbnail without a picture.
std::unique_ptr<MvImageData> asImageRecord(std::unique_ptr<BasicImageData> record) {
    // A record of another class gives null and is destroyed when `record` goes out of scope.
    auto* image = dynamic_cast<MvImageData*>(record.get());
    if (image == nullptr) return nullptr;
    // Ownership is released only after the cast succeeds, and the same object is rewrapped under
    // its derived type.
    record.release();
    return std::unique_ptr<MvImageData>(image);
}

}  // namespace

// A single placement is shared by every scroll box and every call. It is created on first use, and
// CreateDicomThumbNail2 moves its next position forward.
ThumbnailPlacement& thumbnailPlacement() {
    static ThumbnailPlacement placement;
    return placement;
}

void TDicomImageManager::UpdateKategorier(ui::Control& combobox) {
    combobox.hide();
}

// Counts in two passes over one type list. First, each non-modality type whose value is the hint
// of a value tab adds 1 to that tab's tag. Second, each type is matched to a tab by value, then by
// "name - value"; a tab found by the combined hint gains 1, and when neither lookup finds one a
// new tab is made. Example: the same type listed twice makes a tab with tag 1, and the second
// entry finds it and raises the tag to 2.
void TDicomImageManager::UpdateFlikar(ui::PageControl& pageCtrl, const UString& PatientId, const TextList& SearchList,
                                      ui::PopupMenu* popupmenu6, const TextList& WhereList) {
    RebuildScope rebuilding(pageCtrl);
    const TextList types = m_handler->GetImageTypes(PatientId, SearchList, WhereList);
    // An empty list leaves every tab as it was; the scope still re-enables the page control.
    if (types.empty()) return;

    for (const UString& type : types) {
        // The first and second ¤-separated fields of the type.
        const UString attributeName = toolbox::TokenAt(type, 1, u'¤');
        if (platform::upperCase(attributeName) == u"MODALITY") continue;
        const UString value = toolbox::TokenAt(type, 2, u'¤');
        if (ui::TabSheet* tab = findTab(pageCtrl, platform::upperCase(value), valueTab)) {
            ++tab->tag;
            // The caption is rebuilt from the hint, so any earlier count padding is replaced, not
            // added to.
            tab->setCaption(tab->hint() + countSpace(pageCtrl, *tab));
        }
    }

    for (const UString& type : types) {
        const UString attributeName = toolbox::TokenAt(type, 1, u'¤');
        const UString value = toolbox::TokenAt(type, 2, u'¤');
        ui::TabSheet* tab = nullptr;
        if (platform::upperCase(attributeName) != u"MODALITY") {
            tab = findTab(pageCtrl, platform::upperCase(value), anyTab);
        }
        if (tab == nullptr) {
            tab = findTab(pageCtrl, key(attributeName + u" - " + value), valueOrTypeTab);
            if (tab != nullptr) {
                ++tab->tag;
            } else {
                tab = &newTypeTab(pageCtrl, attributeName, value, popupmenu6);
            }
        }
        // The caption is trimmed before the padding goes on, so padding does not build up across
        // repeated calls.
        tab->setCaption(platform::trimmed(tab->caption()) + countSpace(pageCtrl, *tab));
    }
}

// Fills only the active tab, and only when its tag is above 0 and it has a scroll box. The images
// are fetched without a thread, sorted newest first and added as gray thumbnails. A std::exception
// becomes an error box, and the updating panel is hidden in both cases.
void TDicomImageManager::UpdateAktivFlik(ui::PageControl& pageCtrl, const UString& PatientId, const UString& ImageType,
                                         ui::PopupMenu* ppmenu, int ImageCount, ui::Panel* pnlUpdating) {
    if (pnlUpdating) {
        pnlUpdating->show();
        pnlUpdating->bringToFront();
    }
    {
        // The progress scope ends at the close of this block, after the panel is hidden.
        ProgressScope progress(u"Hämtar bilder", u"Hämtar DICOM-bilderna, vänta...");
        try {
            ui::TabSheet* active = pageCtrl.activePage();
            if (active != nullptr && active->tag > 0) {
                ui::ScrollBox* box = nullptr;
                // When there are several scroll box children, the last one is used.
                for (ui::Control* child : active->children()) {
                    if (auto* found = dynamic_cast<ui::ScrollBox*>(child)) box = found;
                }
                if (box != nullptr) {
                    // The box is scrolled back to its origin before thumbnails are placed in it.
                    box->setScrollPositions(0, 0);
                    ImageList list = m_handler->GetImages(nullptr, PatientId, ImageType, false, ImageCount);
                    if (!list.empty()) {
                        sortImagesByDate(list);
                        for (auto& record : list) {
                            CreateDicomThumbNail2(*box, asImageRecord(std::move(record)), ui::colors::Gray, ppmenu);
                        }
                    } else {
                        toolbox::MVShowInfo(kNoImagesText);
                    }
                }
            }
        } catch (const std::exception& error) {
            toolbox::MVShowError(kLoadFailedText + toolbox::errorText(error));
        }
        // This runs after the try/catch, so the panel is also hidden after a caught error.
        if (pnlUpdating) pnlUpdating->hide();
    }
}

// Gives the thread's caller the fetched list sorted newest first. If GetImages throws, the list
// stays empty; if the sort throws, the list comes back unsorted. Both the empty-result message and
// the error message go through the thread when one is given.
ImageList TDicomImageManager::GetDICOMObjectsforThumbnails(ImageFetchThread* thread, const UString& PatientId,
                                                           const UString& ImageType, int ImageCount) {
    ImageList list;
    try {
        list = m_handler->GetImages(thread, PatientId, ImageType, false, ImageCount);
        if (!list.empty()) sortImagesByDate(list);
        if (list.empty()) showInformation(thread, kNoImagesText);
    } catch (const std::exception& error) {
        showError(thread, kLoadFailedText + toolbox::errorText(error));
    }
    return list;
}

void TDicomImageManager::ClearAllThumbnails(ui::ScrollBox& sBox) {
    // The owned list is copied first, so destroying components does not disturb the iteration.
    // Only TThumbDicom components are destroyed, from last to first.
    const std::vector<platform::Component*> owned = sBox.components();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        if (auto* thumbnail = dynamic_cast<TThumbDicom*>(*it)) sBox.destroyOwned(*thumbnail);
    }
}

TThumbDicom& TDicomImageManager::CreateDicomThumbNail2(ui::ScrollBox& ltempScrollBox,
                                                       std::unique_ptr<MvImageData> imgdata, ui::Color clr,
                                                       ui::PopupMenu* ppmenu) {
    ThumbnailPlacement& place = thumbnailPlacement();
    auto& thumbnail = ltempScrollBox.createOwned<TThumbDicom>(u"");
    // The thumbnail stays hidden while it is configured and sized, and is shown only once it has
    // its position and parent.
    thumbnail.hide();
    thumbnail.SetImageData(std::move(imgdata));
    thumbnail.SetBildEditorCreatorCallback(Fcreatefunc);
    thumbnail.setPopupMenu(ppmenu);
    thumbnail.dragMode = DragMode::Automatic;
    thumbnail.setBounds(thumbnail.left(), thumbnail.top(), place.width, place.height);
    thumbnail.DragCursor = kDragCursor;
    thumbnail.SetImgColor(clr);
    thumbnail.setColor(clr);

    // A thumbnail whose right edge plus one spacing would pass the box width starts a new row: one
    // height and one spacing lower, at the left spacing.
    if (place.nextLeft + place.width + ThumbnailPlacement::kSpacing > ltempScrollBox.width()) {
        place.nextTop += place.height + ThumbnailPlacement::kSpacing;
        place.nextLeft = ThumbnailPlacement::kSpacing;
    }
    thumbnail.setBounds(place.nextLeft, place.nextTop, place.width, place.height);
    // The next thumbnail goes one width and one spacing to the right of this one.
    place.nextLeft += place.width + ThumbnailPlacement::kSpacing;
    thumbnail.setParent(&ltempScrollBox);
    thumbnail.show();
    return thumbnail;
}

}  // namespace dicom
