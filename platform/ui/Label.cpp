#include "platform/ui/Label.h"

namespace ui {

Label::Label(Component* owner, UString name) : Control(owner, std::move(name)) {}

void Label::setAlignment(HorizontalAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    changed(Property::Appearance);
}

}  // namespace ui
