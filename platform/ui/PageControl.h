// A page control: a row of tabs along its top edge and one page (a tab sheet) below them, the active one.
#pragma once

#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class PageControl;

// One page of a page control; its caption is the tab's text.
class TabSheet : public Control {
public:
    TabSheet(Component* owner, UString name);
    ~TabSheet() override;
    UString className() const override { return u"TTabSheet"; }

    PageControl* pageControl() const { return pageControl_; }
    // Joins a page control as its last page (none leaves the one it is on).
    void setPageControl(PageControl* pageControl);

    // The picture of the tab in the page control's image list (-1 for none).
    int imageIndex = -1;

private:
    friend class PageControl;
    PageControl* pageControl_ = nullptr;
};

class PageControl : public Control {
public:
    PageControl(Component* owner, UString name);
    ~PageControl() override;
    UString className() const override { return u"TPageControl"; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet& page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
    TabSheet* activePage() const { return activePage_; }
    // Shows `page` (one of this control's, or none) and hides the one shown before; runs onChange when the
    // active page changes.
    void setActivePage(TabSheet* page);
    NotifyEvent onChange;

    // The tabs' row: its height, and each tab's bounds in the control's coordinates (a tab is as wide as its
    // caption in the control's font and a margin each side).
    int tabHeight() const;
    Rect tabRect(int index) const;
    // The page whose tab is at the point, or none.
    TabSheet* pageAtPoint(int x, int y) const;

    // The pages fill what the tabs leave, inside a frame of two pixels.
    Rect clientRect() const override;
    // A left press on a tab makes its page the active one.
    void mouseDown(MouseButton button, ShiftState shift, int x, int y) override;

private:
    friend class TabSheet;
    void insertPage(TabSheet& page);
    void removePage(TabSheet& page);
    void alignChildren() override;

    std::vector<TabSheet*> pages_;
    TabSheet* activePage_ = nullptr;
};

}  // namespace ui
