// The platform's message dialog: an icon for its type, the text, and one button for each of the request's
// buttons, all captioned from the program's dialog texts.
#pragma once

#include <windows.h>

#include "platform/ui/Dialogs.h"

namespace ui::win32 {

// Shows the box above `owner` and returns the button pressed: Cancel when the box was closed without a
// choice.
ModalResult showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts, HWND owner);

// The text as a static control shows it: a carriage return alone, the program's line break, gets its line
// feed.
platform::UString withLineFeeds(const platform::UString& text);

}  // namespace ui::win32
