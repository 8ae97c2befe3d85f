// The window of a form: a top-level window of the form's own class ("TMainFrm"), framed as its
// border style says, with its caption as the window text. The model's bounds are the client area on the
// screen; a frame goes around it. The window tells the model where the user or the system put it, closes
// through the model, and hands the messages other programs send to Form::handleMessage.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/win32/ControlWindow.h"

namespace ui::win32 {

class FormWindow : public ControlWindow {
public:
    FormWindow(Form& form, const PeerContext& context);

protected:
    void applyBounds() override;
    void applyVisible() override;
    void applyZOrder() override;
    void applyAppearance() override;
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool isMainForm() const { return context().application.mainForm() == &form_; }
    RECT windowRect() const;
    void applyStayOnTop();
    void windowMoved();
    bool pressKeyButton(bool defaultButton);

    Form& form_;
    // Our own SetWindowPos is running: the window goes where the model says, nothing to report back.
    bool placing_ = false;
    // The model is taking over the window's place: its bounds change must not move the window again.
    bool following_ = false;
    // The model moved while the window was minimised; it takes that place when it is restored.
    bool boundsPending_ = false;
};

}  // namespace ui::win32
