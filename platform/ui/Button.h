// Push buttons: a plain one and one with a small picture beside its caption.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

enum class ModalResult { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No };

class Button : public Control {
public:
    Button(Component* owner, UString name);
    UString className() const override { return u"TButton"; }

    // A click on a button with a modal result closes the modal form it sits on with that result.
    ModalResult modalResult = ModalResult::None;
    bool isDefault = false;  // pressed by Enter
    bool isCancel = false;   // pressed by Escape

    void click() override;
};

class BitBtn : public Button {
public:
    BitBtn(Component* owner, UString name);
    UString className() const override { return u"TBitBtn"; }

    const Bitmap& glyph() const { return glyph_; }
    void setGlyph(Bitmap glyph);

private:
    Bitmap glyph_;
};

}  // namespace ui
