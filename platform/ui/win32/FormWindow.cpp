#include "platform/ui/win32/FormWindow.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/win32/SystemErrors.h"

namespace ui::win32 {

namespace {

DWORD styleFor(BorderStyle border) {
    // Children never paint over each other's parts of the form.
    constexpr DWORD kCommon = WS_CLIPCHILDREN;
    switch (border) {
        case BorderStyle::None:
            return kCommon | WS_POPUP;
        case BorderStyle::Single:
            return kCommon | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        case BorderStyle::Dialog:
            return kCommon | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        case BorderStyle::Sizeable:
            break;
    }
    return kCommon | WS_OVERLAPPEDWINDOW;
}

DWORD exStyleFor(BorderStyle border) {
    return border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0;
}

// The style bits that come from the border style; the rest (visible, minimised, disabled) is the window's
// state.
constexpr DWORD kBorderStyleBits = WS_POPUP | WS_OVERLAPPEDWINDOW;
constexpr DWORD kBorderExStyleBits = WS_EX_DLGMODALFRAME;

Button* keyButton(const Control& parent, bool defaultButton) {
    for (Control* child : parent.children()) {
        if (auto* button = dynamic_cast<Button*>(child)) {
            if (button->showing() && button->enabled() && (defaultButton ? button->isDefault : button->isCancel)) {
                return button;
            }
        }
        if (Button* inner = keyButton(*child, defaultButton)) return inner;
    }
    return nullptr;
}

// Sets a flag for as long as it lives, also when what runs meanwhile throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

FormWindow::FormWindow(Form& form, const PeerContext& context) : ControlWindow(form, context), form_(form) {
    const RECT rect = windowRect();
    WindowSpec blueprint;
    blueprint.className = form.className();
    blueprint.style = styleFor(form.borderStyle());
    blueprint.exStyle = exStyleFor(form.borderStyle()) | (form.stayOnTop() ? WS_EX_TOPMOST : 0);
    blueprint.left = rect.left;
    blueprint.top = rect.top;
    blueprint.width = rect.right - rect.left;
    blueprint.height = rect.bottom - rect.top;
    // The main form stands alone with its own taskbar button; the program's other forms belong to it, so they
    // stay above it even while it stays above other programs.
    if (!isMainForm()) {
        Form* main = context.application.mainForm();
        HWND mainWindow = main != nullptr ? reinterpret_cast<HWND>(main->windowHandle()) : nullptr;
        blueprint.parent = mainWindow != nullptr ? mainWindow : context.applicationWindow;
    }
    // Made hidden and then shown, so that showing goes one way whenever it happens.
    {
        FlagScope placing(placing_);
        createWindow(blueprint);
    }
    if (form.visible()) applyVisible();
}

RECT FormWindow::windowRect() const {
    RECT rect{form_.left(), form_.top(), form_.left() + std::max(0, form_.width()),
              form_.top() + std::max(0, form_.height())};
    if (form_.borderStyle() != BorderStyle::None) {
        AdjustWindowRectEx(&rect, styleFor(form_.borderStyle()), FALSE, exStyleFor(form_.borderStyle()));
    }
    return rect;
}

void FormWindow::applyBounds() {
    if (following_) return;
    // A minimised window keeps its icon's place; the model's place is taken when it comes back.
    if (IsIconic(window())) {
        boundsPending_ = true;
        return;
    }
    const RECT rect = windowRect();
    FlagScope placing(placing_);
    SetWindowPos(window(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::applyVisible() {
    if (!form_.visible()) {
        ShowWindow(window(), SW_HIDE);
        return;
    }
    // The main form of a minimised application comes back as its taskbar button until the application is
    // restored; any other form shows as it was left, or restored when it was minimised.
    if (isMainForm() && context().application.minimized()) {
        ShowWindow(window(), SW_SHOWMINNOACTIVE);
    } else if (IsIconic(window())) {
        ShowWindow(window(), SW_RESTORE);
    } else {
        ShowWindow(window(), SW_SHOW);
    }
}

void FormWindow::applyZOrder() {
    if (!IsWindowVisible(window())) return;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    if (IsIconic(window())) flags |= SWP_NOACTIVATE;
    SetWindowPos(window(), HWND_TOP, 0, 0, 0, 0, flags);
}

void FormWindow::applyAppearance() {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_EXSTYLE));
    const DWORD wantedStyle = (style & ~kBorderStyleBits) | styleFor(form_.borderStyle());
    const DWORD wantedExStyle = (exStyle & ~kBorderExStyleBits) | exStyleFor(form_.borderStyle());
    if (wantedStyle != style || wantedExStyle != exStyle) {
        SetWindowLongPtrW(window(), GWL_STYLE, static_cast<LONG_PTR>(wantedStyle));
        SetWindowLongPtrW(window(), GWL_EXSTYLE, static_cast<LONG_PTR>(wantedExStyle));
        {
            FlagScope placing(placing_);
            SetWindowPos(window(), nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        // The client area keeps its size and place; the new frame goes around it.
        applyBounds();
    }
    applyStayOnTop();
    invalidate();
}

void FormWindow::applyStayOnTop() {
    const bool topmost = (GetWindowLongPtrW(window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (topmost == form_.stayOnTop()) return;
    SetLastError(0);
    if (!SetWindowPos(window(), form_.stayOnTop() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
        throwLastError(u"The window's place above other windows could not be changed.");
    }
    const bool nowTopmost = (GetWindowLongPtrW(window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (nowTopmost != form_.stayOnTop()) {
        SetLastError(0);
        throwLastError(u"The window's place above other windows could not be changed.");
    }
}

void FormWindow::windowMoved() {
    if (placing_ || IsIconic(window())) return;
    if (boundsPending_) {
        boundsPending_ = false;
        applyBounds();
        return;
    }
    RECT client{};
    GetClientRect(window(), &client);
    POINT origin{0, 0};
    ClientToScreen(window(), &origin);
    const Rect now{origin.x, origin.y, client.right - client.left, client.bottom - client.top};
    if (now == form_.bounds()) return;
    FlagScope following(following_);
    form_.setBounds(now.left, now.top, now.width, now.height);
}

bool FormWindow::pressKeyButton(bool defaultButton) {
    Button* button = keyButton(form_, defaultButton);
    if (button == nullptr) return false;
    button->click();
    return true;
}

std::optional<LRESULT> FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            form_.close();
            return 0;
        case WM_SYSCOMMAND: {
            // Minimising the main form minimises the application, which may hide it into the notification
            // area; restoring it from the taskbar restores the application.
            if (!isMainForm()) break;
            Application& application = context().application;
            const WPARAM command = wParam & 0xFFF0;
            if (command == SC_MINIMIZE && !application.minimized()) {
                application.minimize();
                return 0;
            }
            if (command == SC_RESTORE && application.minimized()) {
                application.restore();
                return 0;
            }
            break;
        }
        case WM_WINDOWPOSCHANGED:
            windowMoved();
            // The default handling still tells the window its new size and place.
            return std::nullopt;
        case WM_KEYDOWN:
            // Enter and Escape press the form's default and cancel buttons.
            if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && pressKeyButton(wParam == VK_RETURN)) return 0;
            break;
        default:
            break;
    }
    // Registered messages, the user range and power broadcasts are the form's to answer, as other programs
    // and the system send them to it.
    if (message >= WM_USER || message == WM_POWERBROADCAST) {
        if (const auto answer = form_.handleMessage(message, wParam, lParam)) return static_cast<LRESULT>(*answer);
        return std::nullopt;
    }
    return ControlWindow::handleMessage(message, wParam, lParam);
}

}  // namespace ui::win32
