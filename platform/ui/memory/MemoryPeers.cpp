#include "platform/ui/memory/MemoryPeers.h"

#include "platform/Platform.h"
#include "platform/memory/SimulatedDesktop.h"
#include "platform/ui/Form.h"
#include "platform/ui/memory/MemoryWidgetset.h"

namespace ui {

MemoryControlPeer::MemoryControlPeer(MemoryWidgetset& widgetset, Control& control)
    : widgetset_(widgetset), control_(control) {
    auto* desktop = dynamic_cast<platform::SimulatedDesktop*>(&platform::desktop());
    if (desktop == nullptr) return;

    platform::SimulatedWindowSpec blueprint;
    blueprint.className = control.className();
    blueprint.text = control.caption();
    blueprint.visible = control.visible();
    blueprint.process = desktop->currentProcess();
    topLevel_ = control.parent() == nullptr;
    if (topLevel_) {
        // The application's window exists before any form's, as it does on the platform.
        widgetset_.topLevelPeerCreated(*this, *desktop);
    } else {
        blueprint.parent = control.parent()->windowHandle();
        if (blueprint.parent == 0) return;  // a parent without a window cannot hold one
    }
    desktop_ = desktop;
    window_ = desktop_->createWindow(blueprint);
    if (auto* form = dynamic_cast<Form*>(&control)) {
        desktop_->setHandler(
            window_,
            [form](platform::MessageId message, platform::WParam wParam, platform::LParam lParam) -> platform::LResult {
                // What the form does not handle gets the default answer of 0.
                return form->handleMessage(message, wParam, lParam).value_or(0);
            });
    }
    if (topLevel_) {
        showWindowState();
        widgetset_.topLevelVisibilityChanged();
    } else {
        // Windows puts a new child window below its siblings; the platform's library then stacks it where its
        // control stands among the parent's children, and so do we.
        restackSiblings();
    }
}

MemoryControlPeer::~MemoryControlPeer() {
    // Destroying a parent's window takes the children's with it; a child's peer may find its window gone.
    if (window_ != 0 && desktop_->isWindow(window_)) desktop_->destroyWindow(window_);
    if (topLevel_) widgetset_.topLevelPeerDestroyed(*this);
}

void MemoryControlPeer::update(Property property) {
    updates_.push_back(property);
    if (window_ == 0 || !desktop_->isWindow(window_)) return;
    switch (property) {
        case Property::Caption:
            desktop_->setWindowText(window_, control_.caption());
            break;
        case Property::Visible:
            showWindowState();
            if (topLevel_) widgetset_.topLevelVisibilityChanged();
            break;
        case Property::ZOrder:
            if (topLevel_) {
                desktop_->moveToTop(window_);
            } else {
                restackSiblings();
            }
            break;
        default:
            break;
    }
}

void MemoryControlPeer::showWindowState() {
    if (window_ == 0 || !desktop_->isWindow(window_)) return;
    desktop_->setVisible(window_, control_.visible());
    if (topLevel_) desktop_->setMinimized(window_, widgetset_.application().minimized());
}

// Stacks the sibling windows as the model orders the controls: each in turn goes on top, back to front.
void MemoryControlPeer::restackSiblings() {
    for (Control* sibling : control_.parent()->children()) {
        // While this peer is being made its control does not hold it yet, so its window is taken from here.
        const platform::WindowHandle window = sibling == &control_ ? window_ : sibling->windowHandle();
        if (window != 0 && desktop_->isWindow(window)) desktop_->moveToTop(window);
    }
}

void MemoryTrayIconPeer::update() {
    ++updates;
    shown = icon_.iconVisible();
    shownIndex = icon_.iconIndex();
    shownHint = icon_.hint();
}

}  // namespace ui
