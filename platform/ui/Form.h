// A top-level window. Each of the program's windows is a subclass whose members are its components.
//
// Like a form the platform loads from its resource, a form keeps alignment disabled while its constructor puts the
// components at their design positions, and lays them out once when create() or the first show() ends the loading:
// aligned siblings are ordered by those positions, so laying them out one at a time would shuffle them.
#pragma once

#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

namespace ui {

enum class BorderStyle { None, Single, Dialog, Sizeable };
enum class WindowState { Normal, Minimized };
enum class CloseAction { None, Hide, Free, Minimize };

class Form : public Control {
public:
    // `windowClass` is the class name of the form's window ("TMainFrm"), by which other programs find it.
    Form(Component* owner, UString name, UString windowClass);
    ~Form() override;
    UString className() const override { return windowClass_; }

    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);

    bool stayOnTop() const { return stayOnTop_; }
    // Switching can fail on a real desktop; the backend then throws platform::Error.
    void setStayOnTop(bool stayOnTop);

    // The client area's size. In the model a form's width and height are those of its client area whatever the border
    // style; a backend that draws a frame puts it outside (a form without a border has none).
    void setClientSize(int width, int height);
    int clientWidth() const { return clientRect().width; }
    int clientHeight() const { return clientRect().height; }
    Rect clientRect() const override;

    // Showing and closing.
    void show();
    void hide();
    // Runs onClose; unless it answers CloseAction::None the form hides, and closing the main form ends the
    // application's message loop.
    void close();
    // Shows the form modally and processes messages until modalResult is set; returns it. close() on a modal form
    // answers Cancel, and the modal loop then runs onClose (CloseAction::None keeps the form up). A form that is
    // already visible cannot be made modal (platform::Error, as the platform refuses it).
    ModalResult showModal();
    ModalResult modalResult = ModalResult::None;
    bool modal() const { return modal_; }
    bool everShown() const { return everShown_; }

    NotifyEvent onCreate;
    NotifyEvent onShow;
    std::function<void(Form& sender, CloseAction& action)> onClose;

    // Runs onCreate; the application calls it once the form's constructor has laid out its components.
    void create();

    // Registered and user window messages that reach the form's window and are not the platform's own. Forms
    // that receive messages from other programs override it (the platform's DefaultHandler).
    virtual std::optional<platform::LResult> handleMessage(platform::MessageId message, platform::WParam wParam,
                                                           platform::LParam lParam);

    // The control under a point of the form's client area, topmost first (the form itself when none).
    Control& controlAt(int x, int y);

private:
    void endLoading();

    UString windowClass_;
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    bool stayOnTop_ = false;
    bool modal_ = false;
    bool everShown_ = false;
    bool loading_ = true;
};

}  // namespace ui
