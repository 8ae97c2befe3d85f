#include "platform/ui/DateTimePicker.h"

namespace ui {

// The platform's default picker size.
DateTimePicker::DateTimePicker(Component* owner, UString name, DateTimeKind kind)
    : Control(owner, std::move(name)), kind_(kind) {
    setBounds(0, 0, 186, 21);
}

void DateTimePicker::setFormat(const UString& format) {
    if (format == format_) return;
    format_ = format;
    changed(Property::Appearance);
}

}  // namespace ui
