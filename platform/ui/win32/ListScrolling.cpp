#include "platform/ui/win32/ListScrolling.h"

#include <algorithm>

#include "platform/ui/win32/ControlPainting.h"

namespace ui::win32 {

int ListScrolling::rowHeight() const {
    return std::max(1, listItemHeight(fonts_, list_.font()));
}

int ListScrolling::visibleRows(HWND window) const {
    RECT client{};
    GetClientRect(window, &client);
    return std::max(1, static_cast<int>(client.bottom - client.top) / rowHeight());
}

void ListScrolling::refresh(HWND window) {
    // Showing or hiding the scroll bar resizes the client area, which comes back here.
    if (refreshing_) return;
    refreshing_ = true;
    const int rows = visibleRows(window);
    const int selected = list_.itemIndex();
    if (selected != shownSelection_ && selected >= 0) {
        if (selected < first_) first_ = selected;
        if (selected >= first_ + rows) first_ = selected - rows + 1;
    }
    shownSelection_ = selected;
    first_ = std::clamp(first_, 0, std::max(0, list_.count() - rows));

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, list_.count() - 1);
    info.nPage = static_cast<UINT>(rows);
    info.nPos = first_;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    refreshing_ = false;
}

void ListScrolling::scrollTo(HWND window, int first) {
    const int rows = visibleRows(window);
    first = std::clamp(first, 0, std::max(0, list_.count() - rows));
    if (first == first_) return;
    first_ = first;
    InvalidateRect(window, nullptr, FALSE);
    refresh(window);
}

void ListScrolling::scroll(HWND window, WPARAM request) {
    const int rows = visibleRows(window);
    switch (LOWORD(request)) {
        case SB_LINEUP:
            return scrollTo(window, first_ - 1);
        case SB_LINEDOWN:
            return scrollTo(window, first_ + 1);
        case SB_PAGEUP:
            return scrollTo(window, first_ - rows);
        case SB_PAGEDOWN:
            return scrollTo(window, first_ + rows);
        case SB_TOP:
            return scrollTo(window, 0);
        case SB_BOTTOM:
            return scrollTo(window, list_.count());
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The 16 bits of the request cut long lists short; the scroll bar knows the whole position.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(window, SB_VERT, &info);
            return scrollTo(window, info.nTrackPos);
        }
        default:
            return;
    }
}

void ListScrolling::wheel(HWND window, int delta) {
    // Three rows a notch, as the system's default.
    scrollTo(window, first_ - delta / WHEEL_DELTA * 3);
}

int ListScrolling::itemAt(int y) const {
    if (y < 0) return -1;
    const int index = first_ + y / rowHeight();
    return index < list_.count() ? index : -1;
}

}  // namespace ui::win32
