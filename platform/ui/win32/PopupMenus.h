// A popup menu of the model as the system's menu: shown at a screen point, the chosen item clicked
// afterwards.
#pragma once

#include <windows.h>

#include "platform/ui/Graphics.h"
#include "platform/ui/Menu.h"

namespace ui::win32 {

// `owner` receives the menu's messages; it is made the foreground window first, as the system requires for a
// menu to close when the user clicks elsewhere.
void trackPopupMenu(PopupMenu& menu, Point screen, HWND owner);

}  // namespace ui::win32
