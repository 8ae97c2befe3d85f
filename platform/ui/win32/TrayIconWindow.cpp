#include "platform/ui/win32/TrayIconWindow.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/ui/ImageList.h"
#include "platform/ui/win32/Pictures.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

namespace {

constexpr UINT kIconId = 1;
constexpr UINT kCallbackMessage = WM_APP + 1;
constexpr std::size_t kTipChars = 127;  // NOTIFYICONDATAW's tooltip holds 128 with its terminating null

}  // namespace

platform::UString trayTip(const platform::UString& hint) {
    if (hint.size() <= kTipChars) return hint;
    std::size_t length = kTipChars;
    // A high surrogate whose partner would be cut off goes too.
    if (hint[length - 1] >= 0xD800 && hint[length - 1] <= 0xDBFF) --length;
    return hint.substr(0, length);
}

TrayIconWindow::TrayIconWindow(TCoolTrayIcon2& icon)
    : icon_(icon), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    // A hidden top-level window rather than a message-only one: only top-level windows hear that the taskbar
    // was created again.
    WindowSpec blueprint;
    blueprint.className = u"TPUtilWindow";
    blueprint.style = WS_POPUP;
    createHandledWindow(*this, blueprint);
}

TrayIconWindow::~TrayIconWindow() {
    remove();
    destroyHandledWindow(window_);
}

void TrayIconWindow::update() {
    if (!icon_.iconVisible()) return remove();

    const ImageList* images = icon_.icons();
    const int index = icon_.iconIndex();
    if (images != nullptr && index >= 0 && index < images->count()) {
        picture_ = iconFromPicture(images->at(index));
    } else {
        picture_.reset();
    }

    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    // An icon without a picture of its own still has to be there to be clicked (it may be all that is left of
    // a program minimised into the notification area), so the system's application icon stands in.
    data.hIcon = picture_ != nullptr ? picture_.get() : LoadIconW(nullptr, IDI_APPLICATION);
    // The carriage returns stay: the tooltip breaks its lines there.
    const platform::UString tip = trayTip(icon_.hint());
    std::copy(tip.begin(), tip.end(), data.szTip);
    data.szTip[tip.size()] = L'\0';

    // A notification area that went away takes our icon with it; then it is added again. Without one (a
    // desktop with no taskbar) there is nothing to show and nothing to report.
    if (added_ && Shell_NotifyIconW(NIM_MODIFY, &data)) return;
    added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void TrayIconWindow::remove() {
    if (!added_) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

std::optional<LRESULT> TrayIconWindow::handleMessage(UINT message, WPARAM, LPARAM lParam) {
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        added_ = false;
        update();
        return 0;
    }
    if (message != kCallbackMessage) return std::nullopt;
    switch (static_cast<UINT>(lParam)) {
        case WM_LBUTTONUP:
            icon_.click();
            break;
        case WM_RBUTTONUP: {
            POINT cursor{};
            GetCursorPos(&cursor);
            icon_.rightClick(cursor.x, cursor.y);
            break;
        }
        default:
            break;
    }
    return 0;
}

}  // namespace ui::win32
