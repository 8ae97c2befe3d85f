#include "platform/ui/win32/Hints.h"

#include <commctrl.h>

#include "platform/win32/WideText.h"

namespace ui::win32 {

namespace {

// The tool a window stands for: the whole window, its messages watched by the tooltip itself.
TOOLINFOW toolFor(HWND window, HWND container) {
    TOOLINFOW tool{};
    // The size the common controls of every version accept.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = container;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    return tool;
}

}  // namespace

Hints::~Hints() {
    if (tips_ != nullptr) DestroyWindow(tips_);
}

bool Hints::ensureTipWindow() {
    if (tips_ != nullptr) return true;
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (tips_ == nullptr) return false;
    // A width limit makes the tooltip honour line breaks in the hint.
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, 400);
    return true;
}

void Hints::set(HWND window, const platform::UString& text) {
    if (window == nullptr) return;
    if (text.empty()) return remove(window);
    // A program without tooltips still works; the hint is only a help.
    if (!ensureTipWindow()) return;
    platform::UString copy = text;  // the tooltip copies the text; the call only needs it writable
    const auto known = tools_.find(window);
    HWND container =
        known != tools_.end() ? known->second : (GetParent(window) != nullptr ? GetParent(window) : window);
    TOOLINFOW tool = toolFor(window, container);
    tool.lpszText = const_cast<wchar_t*>(platform::win32::wide(copy));
    if (known != tools_.end()) {
        SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else if (SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE) {
        tools_.emplace(window, container);
    }
}

void Hints::remove(HWND window) {
    const auto known = tools_.find(window);
    if (known == tools_.end()) return;
    TOOLINFOW tool = toolFor(window, known->second);
    tools_.erase(known);
    SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace ui::win32
