#include "platform/ui/win32/ModalDialog.h"

#include <cstdint>
#include <vector>

#include "platform/ui/win32/GdiHandles.h"
#include "platform/ui/win32/PendingFailure.h"
#include "platform/ui/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

using platform::win32::wide;

namespace {

// What DialogBoxIndirectParam reads: a DLGTEMPLATE with no controls (they are made when the box opens), no
// menu, the system's dialog class, the title, and the font the system lays dialogs out with.
std::vector<WORD> emptyTemplate(const platform::UString& title) {
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
    header->style = DS_SETFONT | DS_MODALFRAME | DS_SETFOREGROUND | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    header->cdit = 0;
    words.push_back(0);  // no menu
    words.push_back(0);  // the system's dialog class
    for (char16_t c : title) words.push_back(static_cast<WORD>(c));
    words.push_back(0);
    words.push_back(8);  // point size
    for (char16_t c : std::u16string_view(u"MS Shell Dlg")) words.push_back(static_cast<WORD>(c));
    words.push_back(0);
    return words;
}

// The program's other windows take no input while the box is up, as with the system's task-modal boxes. The
// owner is left to the dialog manager, which disables it and gives it the activation back at the end.
class TaskModalScope {
public:
    explicit TaskModalScope(HWND owner) : owner_(owner) {
        EnumThreadWindows(GetCurrentThreadId(), &TaskModalScope::disable, reinterpret_cast<LPARAM>(this));
    }
    ~TaskModalScope() {
        for (HWND window : disabled_) {
            if (IsWindow(window)) EnableWindow(window, TRUE);
        }
    }
    TaskModalScope(const TaskModalScope&) = delete;
    TaskModalScope& operator=(const TaskModalScope&) = delete;

private:
    static BOOL CALLBACK disable(HWND window, LPARAM scope) {
        auto& self = *reinterpret_cast<TaskModalScope*>(scope);
        if (window != self.owner_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            self.disabled_.push_back(window);
        }
        return TRUE;
    }

    HWND owner_;
    std::vector<HWND> disabled_;
};

}  // namespace

INT_PTR ModalDialog::run(HWND owner, const platform::UString& title) {
    const std::vector<WORD> dialogTemplate = emptyTemplate(title);
    INT_PTR result = 0;
    {
        TaskModalScope taskModal(owner);
        result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                         reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), owner,
                                         &ModalDialog::procedure, reinterpret_cast<LPARAM>(this));
    }
    // What a handler threw while the box was up (a timer's, or the box's own) comes first.
    rethrowPendingFailure();
    if (result == -1) throwLastError(u"The dialog box could not be shown.");
    return result;
}

INT_PTR CALLBACK ModalDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    try {
        switch (message) {
            case WM_INITDIALOG: {
                self = reinterpret_cast<ModalDialog*>(lParam);
                SetWindowLongPtrW(dialog, DWLP_USER, lParam);
                HWND focus = self->open(dialog);
                if (focus == nullptr) return TRUE;
                SetFocus(focus);
                return FALSE;
            }
            case WM_COMMAND:
                if (self == nullptr || HIWORD(wParam) != BN_CLICKED) return FALSE;
                if (const auto result = self->command(dialog, LOWORD(wParam))) EndDialog(dialog, *result);
                return TRUE;
            case WM_CLOSE:
                if (self == nullptr) return FALSE;
                EndDialog(dialog, self->closed());
                return TRUE;
            default:
                return FALSE;
        }
    } catch (...) {
        // The box cannot go on without its parts; what went wrong is thrown once the box is gone.
        keepFailure(std::current_exception());
        EndDialog(dialog, self != nullptr ? self->closed() : 0);
        return TRUE;
    }
}

SIZE ModalDialog::pixels(HWND dialog, int horizontalUnits, int verticalUnits) {
    RECT rect{0, 0, horizontalUnits, verticalUnits};
    MapDialogRect(dialog, &rect);
    return {rect.right, rect.bottom};
}

HWND ModalDialog::addControl(HWND dialog, const wchar_t* className, const platform::UString& text, DWORD style, int id,
                             const RECT& bounds) {
    HWND control =
        CreateWindowExW(0, className, wide(text), WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr) throwLastError(u"A part of the dialog box could not be made.");
    SendMessageW(control, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    return control;
}

SIZE ModalDialog::measure(HWND dialog, const platform::UString& text, int maxWidth, UINT flags) {
    HDC dc = GetDC(dialog);
    RECT rect{0, 0, maxWidth, 0};
    {
        Selection selected(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
        DrawTextW(dc, wide(text), static_cast<int>(text.size()), &rect, flags | DT_CALCRECT);
    }
    ReleaseDC(dialog, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void ModalDialog::fitAndCentre(HWND dialog, int clientWidth, int clientHeight) {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ui::win32
