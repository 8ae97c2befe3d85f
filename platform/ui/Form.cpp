#include "platform/ui/Form.h"

#include "platform/Error.h"
#include "platform/ui/Widgetset.h"

namespace ui {

namespace {

// The topmost visible control under a point given in `parent`'s coordinates, searching inside it as deep as
// it goes; nullptr when no child is there.
Control* childAt(Control& parent, int x, int y) {
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control& child = **it;
        if (!child.visible()) continue;
        if (x < child.left() || y < child.top() || x >= child.left() + child.width() ||
            y >= child.top() + child.height()) {
            continue;
        }
        Control* inner = childAt(child, x - child.left(), y - child.top());
        return inner != nullptr ? inner : &child;
    }
    return nullptr;
}

}  // namespace

Form::Form(Component* owner, UString name, UString windowClass)
    : Control(owner, std::move(name)), windowClass_(std::move(windowClass)) {
    // A form is hidden until shown, and lays itself out once loaded (see the header).
    setVisible(false);
    disableAlign();
}

Form::~Form() {
    // The window goes first, so no message reaches a form that is half gone.
    destroyPeers();
}

void Form::endLoading() {
    if (!loading_) return;
    loading_ = false;
    enableAlign();
}

void Form::setBorderStyle(BorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    changed(Property::Appearance);
}

void Form::setStayOnTop(bool stayOnTop) {
    if (stayOnTop == stayOnTop_) return;
    stayOnTop_ = stayOnTop;
    try {
        changed(Property::Appearance);
    } catch (...) {
        // The window kept its place, so the form says what the window does.
        stayOnTop_ = !stayOnTop;
        throw;
    }
}

void Form::setClientSize(int width, int height) {
    setBounds(left(), top(), width, height);
}

Rect Form::clientRect() const {
    return {0, 0, width(), height()};
}

void Form::show() {
    endLoading();
    createPeers();
    if (!visible()) {
        setVisible(true);
        try {
            if (onShow) onShow(*this);
        } catch (...) {
            everShown_ = true;
            throw;
        }
        everShown_ = true;
    }
    bringToFront();
}

void Form::hide() {
    setVisible(false);
}

void Form::close() {
    // A modal form closes through its modal loop, which runs the close handler.
    if (modal_) {
        modalResult = ModalResult::Cancel;
        return;
    }
    Application& app = application();
    const bool isMain = app.mainForm() == this;
    CloseAction action = isMain ? CloseAction::Free : CloseAction::Hide;
    if (onClose) onClose(*this, action);
    if (action == CloseAction::None) return;
    hide();
    if (isMain) app.terminate();
}

ModalResult Form::showModal() {
    if (visible() || modal_) throw platform::Error(u"Cannot make a visible window modal");
    Application& app = application();
    struct ModalScope {
        Form& form;
        ~ModalScope() {
            form.modal_ = false;
            form.hide();
        }
    } scope{*this};

    modal_ = true;
    modalResult = ModalResult::None;
    show();
    for (;;) {
        app.processMessagesUntil([&] { return modalResult != ModalResult::None || app.terminated(); }, -1);
        if (app.terminated()) {
            if (modalResult == ModalResult::None) modalResult = ModalResult::Cancel;
            break;
        }
        // Nothing is left that could answer (only the in-memory loop ever runs dry).
        if (modalResult == ModalResult::None) break;
        CloseAction action = CloseAction::Hide;
        if (onClose) onClose(*this, action);
        if (action != CloseAction::None) break;
        // The close handler refused: the form stays up and waits for another answer.
        modalResult = ModalResult::None;
    }
    return modalResult;
}

void Form::create() {
    endLoading();
    if (onCreate) onCreate(*this);
}

std::optional<platform::LResult> Form::handleMessage(platform::MessageId, platform::WParam, platform::LParam) {
    return std::nullopt;
}

Control& Form::controlAt(int x, int y) {
    Control* found = childAt(*this, x, y);
    return found != nullptr ? *found : *this;
}

}  // namespace ui
