#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/ui/Widgetset.h"

namespace ui {

namespace {

constexpr int kTabMargin = 6;  // between a tab's edge and its caption
constexpr int kFrame = 2;      // the frame around the pages

}  // namespace

TabSheet::TabSheet(Component* owner, UString name) : Control(owner, std::move(name)) {
    setVisible(false);
}

TabSheet::~TabSheet() {
    setPageControl(nullptr);
}

void TabSheet::setPageControl(PageControl* pageControl) {
    if (pageControl == pageControl_) return;
    if (pageControl_ != nullptr) pageControl_->removePage(*this);
    pageControl_ = pageControl;
    if (pageControl_ != nullptr) pageControl_->insertPage(*this);
}

// The platform's default page control size.
PageControl::PageControl(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 289, 193);
}

PageControl::~PageControl() {
    // Pages that outlive their control no longer belong to one.
    for (TabSheet* page : pages_) page->pageControl_ = nullptr;
}

void PageControl::insertPage(TabSheet& page) {
    pages_.push_back(&page);
    page.setParent(this);
    if (activePage_ == nullptr) setActivePage(&page);
    changed(Property::Appearance);
}

void PageControl::removePage(TabSheet& page) {
    const auto at = std::find(pages_.begin(), pages_.end(), &page);
    if (at == pages_.end()) return;
    const std::size_t index = static_cast<std::size_t>(at - pages_.begin());
    pages_.erase(at);
    if (activePage_ == &page) {
        // The platform shows the page that takes the gone one's place, or the one before the last.
        activePage_ = nullptr;
        if (!pages_.empty()) setActivePage(pages_[std::min(index, pages_.size() - 1)]);
    }
    page.setParent(nullptr);
    changed(Property::Appearance);
}

void PageControl::setActivePage(TabSheet* page) {
    if (page == activePage_) return;
    if (page != nullptr && page->pageControl() != this) return;
    TabSheet* previous = activePage_;
    activePage_ = page;
    if (page != nullptr) page->show();
    if (previous != nullptr) previous->hide();
    changed(Property::Appearance);
    if (onChange) onChange(*this);
}

int PageControl::tabHeight() const {
    return font().height + 2 * kTabMargin - 2;
}

Rect PageControl::tabRect(int index) const {
    int left = kFrame;
    for (int i = 0; i < pageCount(); ++i) {
        const int width = platform::widgetset().textWidth(font(), page(i).caption()) + 2 * kTabMargin;
        if (i == index) return {left, 0, width, tabHeight()};
        left += width;
    }
    return {};
}

TabSheet* PageControl::pageAtPoint(int x, int y) const {
    for (int i = 0; i < pageCount(); ++i) {
        const Rect tab = tabRect(i);
        if (x >= tab.left && x < tab.left + tab.width && y >= tab.top && y < tab.top + tab.height) return &page(i);
    }
    return nullptr;
}

Rect PageControl::clientRect() const {
    const int top = pages_.empty() ? 0 : tabHeight();
    return {kFrame, top + kFrame, std::max(0, width() - 2 * kFrame), std::max(0, height() - top - 2 * kFrame)};
}

void PageControl::mouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (button == MouseButton::Left && enabled()) {
        if (TabSheet* page = pageAtPoint(x, y)) setActivePage(page);
    }
    Control::mouseDown(button, shift, x, y);
}

void PageControl::alignChildren() {
    // Every page fills the client area, whichever is shown; other children are laid out as anywhere else.
    const Rect space = clientRect();
    for (TabSheet* page : pages_) page->setBounds(space.left, space.top, space.width, space.height);
    Control::alignChildren();
}

}  // namespace ui
