// The platform's input box: a caption, a prompt, an entry field holding the value, and OK and cancel buttons.
#pragma once

#include <windows.h>

#include "platform/ui/Dialogs.h"

namespace ui::win32 {

// Returns true and the edited text in `value` when OK was pressed; `value` is left as it was otherwise.
bool showInputBox(const platform::UString& caption, const platform::UString& prompt, platform::UString& value,
                  const DialogTexts& texts, HWND owner);

}  // namespace ui::win32
