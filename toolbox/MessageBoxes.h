// The three modal boxes every report and question to the user goes through, and the preparation of the
// program's own dialog forms. Titles and button captions are the process-wide dialog texts the floater
// installs at its creation (Swedish).
#pragma once

#include <functional>

#include "platform/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"

namespace toolbox {

using platform::UString;

// A step run before every box, ahead of showing it. The progress link installs one that tells the progress
// application to step back so that the box is not hidden behind it; an empty function removes the step.
void setBeforeMessageBox(std::function<void()> step);

// An information box with one OK button, the default. Returns when the user has closed it.
void MVShowInfo(const UString& text);

// An error box with one OK button, the default. The database layer's message that an edited row could not be
// found for updating (in English or Swedish) is replaced by an explanation the user can act on, and the box
// is then a warning; any other text is shown unchanged as an information.
void MVShowError(const UString& text);

// A question with the buttons Yes and No, Yes being the default. Returns the button pressed:
// ui::ModalResult::Yes,
// ::No, or ::Cancel / ::None when the box was closed without a choice. Callers act only on Yes.
ui::ModalResult MVAskYesNo(const UString& text);

// Called from the creation handler of the program's dialog forms: under any visual style but "Windows" the
// form is 10 pixels wider (the other styles' frames eat into the designed client area), and each
// date-and-time picker the form owns directly shows dates as "yyyy-MM-dd" and times as "HH:mm".
void MVPrepareForm(ui::Form& form);

}  // namespace toolbox
