// A date or time picker with a display format.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

enum class DateTimeKind { Date, Time };

class DateTimePicker : public Control {
public:
    DateTimePicker(Component* owner, UString name, DateTimeKind kind = DateTimeKind::Date);
    UString className() const override { return u"TDateTimePicker"; }

    DateTimeKind kind() const { return kind_; }
    const UString& format() const { return format_; }
    void setFormat(const UString& format);

private:
    DateTimeKind kind_;
    UString format_;
};

}  // namespace ui
