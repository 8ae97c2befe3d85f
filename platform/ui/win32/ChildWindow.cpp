#include "platform/ui/win32/ChildWindow.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/DateTimePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"

namespace ui::win32 {

namespace {

HWND windowOf(const Control& control) {
    return reinterpret_cast<HWND>(control.windowHandle());
}

// Puts the windows of `parent`'s children in the model's order: the last child on top. While a peer is being made
// its control does not hold it yet, so its window is given here.
void restackChildren(const Control& parent, const Control* creating = nullptr, HWND creatingWindow = nullptr) {
    HWND above = HWND_TOP;
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        HWND window = *it == creating ? creatingWindow : windowOf(**it);
        if (window == nullptr) continue;
        SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        above = window;
    }
}

}  // namespace

ChildWindow::ChildWindow(Control& control, const PeerContext& context) : ControlWindow(control, context) {
    Control* parent = control.parent();
    HWND parentWindow = parent != nullptr ? windowOf(*parent) : nullptr;
    if (parentWindow == nullptr) {
        throw std::logic_error("the window of a control goes inside its parent's, which has none");
    }
    WindowSpec blueprint;
    blueprint.className = control.className();
    // Siblings overlap (panels stacked in one area): each paints only what is not
    // covered.
    blueprint.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (control.visible()) blueprint.style |= WS_VISIBLE;
    if (!control.enabled()) blueprint.style |= WS_DISABLED;
    // Lists and pickers have the sunken frame of an entry field around their client area.
    if (dynamic_cast<ListBox*>(&control) != nullptr) {
        blueprint.style |= WS_VSCROLL;
        blueprint.exStyle |= WS_EX_CLIENTEDGE;
    }
    if (dynamic_cast<DateTimePicker*>(&control) != nullptr) blueprint.exStyle |= WS_EX_CLIENTEDGE;
    // A scroll box scrolls its content up and down.
    if (dynamic_cast<ScrollBox*>(&control) != nullptr) blueprint.style |= WS_VSCROLL;
    blueprint.left = control.left();
    blueprint.top = control.top();
    blueprint.width = std::max(0, control.width());
    blueprint.height = std::max(0, control.height());
    blueprint.parent = parentWindow;
    createWindow(blueprint);
    restackChildren(*parent, &control, window());
}

void ChildWindow::applyBounds() {
    const Control& c = control();
    SetWindowPos(window(), nullptr, c.left(), c.top(), std::max(0, c.width()), std::max(0, c.height()),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void ChildWindow::applyVisible() {
    const bool visible = control().visible();
    // A hidden control cannot be let go of by a button release it will never see.
    if (!visible && GetCapture() == window()) ReleaseCapture();
    ShowWindow(window(), visible ? SW_SHOWNA : SW_HIDE);
}

void ChildWindow::applyZOrder() {
    if (const Control* parent = control().parent()) restackChildren(*parent);
}

}  // namespace ui::win32
