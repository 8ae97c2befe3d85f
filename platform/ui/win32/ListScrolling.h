// A list box window's rows: which one is shown first, the scroll bar that moves them and which row is under
// the mouse. The rows themselves are painted from the model (see ControlPainting).
#pragma once

#include <windows.h>

#include "platform/ui/ListBox.h"
#include "platform/ui/win32/FontCache.h"

namespace ui::win32 {

class ListScrolling {
public:
    ListScrolling(ListBox& list, FontCache& fonts) : list_(list), fonts_(fonts) {}

    int firstVisible() const { return first_; }
    // After the items, the selection, the font or the size changed: keeps the first row in range, brings a
    // newly selected item into view, as the list control does, and sets the scroll bar.
    void refresh(HWND window);
    // WM_VSCROLL and WM_MOUSEWHEEL.
    void scroll(HWND window, WPARAM request);
    void wheel(HWND window, int delta);
    // The item under a point of the client area, or -1.
    int itemAt(int y) const;

private:
    int rowHeight() const;
    int visibleRows(HWND window) const;
    void scrollTo(HWND window, int first);

    ListBox& list_;
    FontCache& fonts_;
    int first_ = 0;
    int shownSelection_ = -1;
    bool refreshing_ = false;
};

}  // namespace ui::win32
