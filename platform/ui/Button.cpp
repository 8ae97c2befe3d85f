#include "platform/ui/Button.h"

#include "platform/ui/Form.h"

namespace ui {

namespace {

// The form a control sits on: its outermost parent, when that is a form.
Form* formOf(Control& control) {
    Control* top = &control;
    while (top->parent() != nullptr) top = top->parent();
    return dynamic_cast<Form*>(top);
}

}  // namespace

// The platform's default button size.
Button::Button(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 75, 25);
}

void Button::click() {
    // As the platform does, the form gets the button's result before the button's own handler runs, so the
    // handler can still change it.
    if (modalResult != ModalResult::None) {
        if (Form* form = formOf(*this)) form->modalResult = modalResult;
    }
    Control::click();
}

BitBtn::BitBtn(Component* owner, UString name) : Button(owner, std::move(name)) {}

void BitBtn::setGlyph(Bitmap glyph) {
    glyph_ = std::move(glyph);
    changed(Property::Appearance);
}

}  // namespace ui
