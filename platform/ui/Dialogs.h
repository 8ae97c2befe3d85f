// The platform's modal message dialog and input box. Titles and button captions are process-wide texts that the
// program may replace, with its own language's for example, at its creation.
#pragma once

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Graphics.h"

namespace ui {

enum class DialogType { Warning, Error, Information, Confirmation };
enum class DialogButton { Yes, No, Ok, Cancel };

struct DialogTexts {
    UString warningTitle = u"Warning";
    UString errorTitle = u"Error";
    UString informationTitle = u"Information";
    UString confirmationTitle = u"Confirm";
    UString yes = u"&Yes";
    UString no = u"&No";
    UString ok = u"OK";
    UString cancel = u"Cancel";

    const UString& titleFor(DialogType type) const;
    const UString& captionOf(DialogButton button) const;
};

struct MessageDialogRequest {
    UString text;  // "\r" breaks lines
    DialogType type = DialogType::Information;
    std::vector<DialogButton> buttons;
    DialogButton defaultButton = DialogButton::Ok;
};

ModalResult resultOf(DialogButton button);

// Shows a modal message dialog and returns the button pressed (ModalResult::Cancel or ::None when it was closed
// without a choice).
ModalResult messageDlg(const UString& text, DialogType type, std::vector<DialogButton> buttons,
                       DialogButton defaultButton);

// The input box: a caption, a prompt and an edit field holding `value`, with OK and cancel buttons. Returns true
// and the edited text in `value` when OK was pressed.
bool inputQuery(const UString& caption, const UString& prompt, UString& value);

}  // namespace ui
