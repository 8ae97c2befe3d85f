#include "platform/ui/Dialogs.h"

#include "platform/Platform.h"
#include "platform/ui/Widgetset.h"

namespace ui {

const UString& DialogTexts::titleFor(DialogType type) const {
    switch (type) {
        case DialogType::Warning:
            return warningTitle;
        case DialogType::Error:
            return errorTitle;
        case DialogType::Confirmation:
            return confirmationTitle;
        case DialogType::Information:
            break;
    }
    return informationTitle;
}

const UString& DialogTexts::captionOf(DialogButton button) const {
    switch (button) {
        case DialogButton::Yes:
            return yes;
        case DialogButton::No:
            return no;
        case DialogButton::Cancel:
            return cancel;
        case DialogButton::Ok:
            break;
    }
    return ok;
}

ModalResult resultOf(DialogButton button) {
    switch (button) {
        case DialogButton::Yes:
            return ModalResult::Yes;
        case DialogButton::No:
            return ModalResult::No;
        case DialogButton::Cancel:
            return ModalResult::Cancel;
        case DialogButton::Ok:
            break;
    }
    return ModalResult::Ok;
}

ModalResult messageDlg(const UString& text, DialogType type, std::vector<DialogButton> buttons,
                       DialogButton defaultButton) {
    Widgetset& widgetset = platform::widgetset();
    const MessageDialogRequest request{text, type, std::move(buttons), defaultButton};
    return widgetset.showMessageDialog(request, widgetset.application().dialogTexts());
}

bool inputQuery(const UString& caption, const UString& prompt, UString& value) {
    return platform::widgetset().showInputQuery(caption, prompt, value);
}

}  // namespace ui
