#include "platform/ui/win32/PopupMenus.h"

#include <vector>

#include "platform/ui/win32/GdiHandles.h"
#include "platform/ui/win32/PendingFailure.h"
#include "platform/ui/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

void trackPopupMenu(PopupMenu& menu, Point screen, HWND owner) {
    MenuHandle handle(CreatePopupMenu());
    if (handle == nullptr) throwLastError(u"The menu could not be made.");
    // Command n is items[n - 1]; 0 is what the menu answers when nothing was chosen.
    std::vector<MenuItem*> commands;
    for (MenuItem* item : menu.items) {
        if (!item->visible) continue;
        if (item->isSeparator()) {
            AppendMenuW(handle.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        commands.push_back(item);
        UINT flags = MF_STRING;
        if (item->checked) flags |= MF_CHECKED;
        if (!item->enabled) flags |= MF_GRAYED;
        AppendMenuW(handle.get(), flags, commands.size(), platform::win32::wide(item->caption));
    }

    SetForegroundWindow(owner);
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(handle.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                         screen.x, screen.y, 0, owner, nullptr));
    // Without a message after it, the menu would not open again the next time until the user clicked
    // elsewhere.
    PostMessageW(owner, WM_NULL, 0, 0);
    rethrowPendingFailure();
    if (chosen > 0 && chosen <= commands.size()) commands[chosen - 1]->click();
}

}  // namespace ui::win32
