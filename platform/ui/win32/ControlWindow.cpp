#include "platform/ui/win32/ControlWindow.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/win32/PendingFailure.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

using platform::win32::wide;

namespace {

int xOf(LPARAM position) {
    return static_cast<short>(LOWORD(position));
}
int yOf(LPARAM position) {
    return static_cast<short>(HIWORD(position));
}

// The keys and buttons held down, as a mouse message carries them; Alt is not among them and is asked for.
ShiftState shiftOf(WPARAM keys) {
    ShiftState shift;
    shift.shift = (keys & MK_SHIFT) != 0;
    shift.ctrl = (keys & MK_CONTROL) != 0;
    shift.alt = GetKeyState(VK_MENU) < 0;
    shift.left = (keys & MK_LBUTTON) != 0;
    shift.right = (keys & MK_RBUTTON) != 0;
    shift.middle = (keys & MK_MBUTTON) != 0;
    return shift;
}

// BeginPaint/EndPaint as a pair, also when painting throws.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace

ControlWindow::ControlWindow(Control& control, const PeerContext& context)
    : control_(control), context_(context), isButton_(dynamic_cast<Button*>(&control) != nullptr) {
    if (auto* list = dynamic_cast<ListBox*>(&control)) list_.emplace(*list, context.fonts);
    scrollBox_ = dynamic_cast<ScrollBox*>(&control);
}

ControlWindow::~ControlWindow() {
    context_.hints.remove(window_);
    destroyHandledWindow(window_);
}

void ControlWindow::createWindow(WindowSpec blueprint) {
    blueprint.text = control_.caption();
    createHandledWindow(*this, blueprint);
    if (list_) list_->refresh(window_);
    applyHint();
}

void ControlWindow::update(Property property) {
    if (window_ == nullptr) return;
    switch (property) {
        case Property::Bounds:
            applyBounds();
            break;
        case Property::Visible:
            applyVisible();
            break;
        case Property::Enabled:
            EnableWindow(window_, control_.enabled() ? TRUE : FALSE);
            invalidate();
            break;
        case Property::Caption:
            SetWindowTextW(window_, wide(control_.caption()));
            invalidate();
            // A page's caption is drawn on its tab, which its page control paints.
            if (dynamic_cast<TabSheet*>(&control_) != nullptr) InvalidateRect(GetParent(window_), nullptr, FALSE);
            break;
        case Property::Color:
            // Labels inside show this colour as their own, so they are painted again too.
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            break;
        case Property::Font:
            if (list_) list_->refresh(window_);
            invalidate();
            break;
        case Property::ZOrder:
            applyZOrder();
            break;
        case Property::Hint:
            applyHint();
            break;
        case Property::Appearance:
            applyAppearance();
            break;
    }
    // The calls above send messages to our own windows, whose handlers may have failed meanwhile.
    rethrowPendingFailure();
}

void ControlWindow::applyAppearance() {
    if (list_) list_->refresh(window_);
    if (scrollBox_ != nullptr) updateScrollBar();
    invalidate();
}

void ControlWindow::updateScrollBar() {
    RECT client{};
    GetClientRect(window_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, scrollBox_->contentRect().height - 1);
    info.nPage = static_cast<UINT>(std::max<LONG>(0, client.bottom));
    info.nPos = scrollBox_->vertScrollPosition();
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void ControlWindow::scrollContentTo(int position) {
    scrollBox_->setScrollPositions(scrollBox_->horzScrollPosition(), position);
}

void ControlWindow::applyHint() {
    context_.hints.set(window_, control_.showHint ? control_.hint() : platform::UString());
}

void ControlWindow::invalidate() {
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

std::optional<LRESULT> ControlWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Painting covers the whole window, so erasing first would only flicker.
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_PRINTCLIENT:
            paintInto(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            return leftButtonDown(wParam, lParam, false);
        case WM_LBUTTONDBLCLK:
            return leftButtonDown(wParam, lParam, true);
        case WM_LBUTTONUP:
            return leftButtonUp(wParam, lParam);
        case WM_MOUSEMOVE:
            return mouseMove(wParam, lParam);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return otherButton(MouseButton::Right, true, wParam, lParam);
        case WM_RBUTTONUP:
            return otherButton(MouseButton::Right, false, wParam, lParam);
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            return otherButton(MouseButton::Middle, true, wParam, lParam);
        case WM_MBUTTONUP:
            return otherButton(MouseButton::Middle, false, wParam, lParam);
        case WM_CAPTURECHANGED:
            // Someone else took the mouse (a menu, a dialog): the press is over without a click.
            leftHeld_ = false;
            clickArmed_ = false;
            setPressed(false);
            return 0;
        case WM_SIZE:
            if (list_) list_->refresh(window_);
            if (scrollBox_ != nullptr) updateScrollBar();
            return std::nullopt;
        case WM_VSCROLL:
            if (scrollBox_ != nullptr) {
                // A line is a tenth of what shows, a page all of it.
                RECT client{};
                GetClientRect(window_, &client);
                const int page = std::max<int>(1, client.bottom);
                const int now = scrollBox_->vertScrollPosition();
                SCROLLINFO info{};
                info.cbSize = sizeof info;
                info.fMask = SIF_TRACKPOS;
                GetScrollInfo(window_, SB_VERT, &info);
                switch (LOWORD(wParam)) {
                    case SB_LINEUP:
                        scrollContentTo(now - std::max(1, page / 10));
                        break;
                    case SB_LINEDOWN:
                        scrollContentTo(now + std::max(1, page / 10));
                        break;
                    case SB_PAGEUP:
                        scrollContentTo(now - page);
                        break;
                    case SB_PAGEDOWN:
                        scrollContentTo(now + page);
                        break;
                    case SB_THUMBTRACK:
                    case SB_THUMBPOSITION:
                        scrollContentTo(info.nTrackPos);
                        break;
                    default:
                        break;
                }
                return 0;
            }
            if (!list_) return std::nullopt;
            list_->scroll(window_, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            if (scrollBox_ != nullptr) {
                scrollContentTo(scrollBox_->vertScrollPosition() - GET_WHEEL_DELTA_WPARAM(wParam) / 3);
                return 0;
            }
            if (!list_) return std::nullopt;
            list_->wheel(window_, GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        default:
            return std::nullopt;
    }
}

bool ControlWindow::doubleBuffered() const {
    // A control drawn inside a double-buffered one (a label on the patient bar) shares its parent's
    // buffering.
    const Control* parent = control_.parent();
    return control_.doubleBuffered || (parent != nullptr && parent->doubleBuffered);
}

void ControlWindow::paint() {
    PaintScope scope(window_);
    RECT client{};
    GetClientRect(window_, &client);
    if (!doubleBuffered()) return paintInto(scope.dc());
    // Drawn whole off the screen and copied in one go, so that a repaint never shows half a picture.
    MemoryDc buffer(scope.dc());
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(scope.dc(), client.right, client.bottom));
    if (buffer.get() == nullptr || bitmap == nullptr) return paintInto(scope.dc());
    Selection selected(buffer.get(), bitmap.get());
    paintInto(buffer.get());
    BitBlt(scope.dc(), 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
}

void ControlWindow::paintInto(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    PaintState state;
    state.pressed = pressed_;
    state.firstVisibleItem = list_ ? list_->firstVisible() : 0;
    paintControl(control_, dc, client, state, context_.fonts);
}

void ControlWindow::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    invalidate();
}

bool ControlWindow::insideClient(int x, int y) const {
    RECT client{};
    GetClientRect(window_, &client);
    return x >= client.left && y >= client.top && x < client.right && y < client.bottom;
}

LRESULT ControlWindow::leftButtonDown(WPARAM keys, LPARAM position, bool doubleClick) {
    const int x = xOf(position);
    const int y = yOf(position);
    // The mouse stays with the control until the button comes up, so that dragging by it keeps going when the
    // pointer leaves it.
    SetCapture(window_);
    leftHeld_ = true;
    // A button takes the second press of a double-click as another press, as push buttons do.
    const bool isDoubleClick = doubleClick && !isButton_;
    // A list's click is the selection the press makes.
    clickArmed_ = !isDoubleClick && !list_;
    setPressed(isButton_);

    const std::weak_ptr<void> alive = lifetime();
    Control& control = control_;
    if (list_) {
        const int index = list_->itemAt(y);
        if (index >= 0) static_cast<ListBox&>(control).selectByUser(index);
        if (alive.expired()) return 0;
    }
    if (isDoubleClick) {
        control.dblClick();
        if (alive.expired()) return 0;
    }
    control.mouseDown(MouseButton::Left, shiftOf(keys), x, y);
    return 0;
}

LRESULT ControlWindow::leftButtonUp(WPARAM keys, LPARAM position) {
    const int x = xOf(position);
    const int y = yOf(position);
    const bool click = clickArmed_ && insideClient(x, y);
    leftHeld_ = false;
    clickArmed_ = false;
    if (GetCapture() == window_) ReleaseCapture();
    setPressed(false);

    const std::weak_ptr<void> alive = lifetime();
    Control& control = control_;
    if (click) {
        control.click();
        if (alive.expired()) return 0;
    }
    control.mouseUp(MouseButton::Left, shiftOf(keys), x, y);
    return 0;
}

LRESULT ControlWindow::mouseMove(WPARAM keys, LPARAM position) {
    const int x = xOf(position);
    const int y = yOf(position);
    if (isButton_ && leftHeld_) setPressed(insideClient(x, y));
    control_.mouseMove(shiftOf(keys), x, y);
    return 0;
}

LRESULT ControlWindow::otherButton(MouseButton button, bool down, WPARAM keys, LPARAM position) {
    const int x = xOf(position);
    const int y = yOf(position);
    const std::weak_ptr<void> alive = lifetime();
    Control& control = control_;
    if (down) {
        control.mouseDown(button, shiftOf(keys), x, y);
        return 0;
    }
    control.mouseUp(button, shiftOf(keys), x, y);
    // The right button's release opens the popup menu, after the control has seen the release.
    if (button == MouseButton::Right && !alive.expired()) control.contextPopup(x, y);
    return 0;
}

}  // namespace ui::win32
