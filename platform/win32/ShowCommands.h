// The SW_ value of a ShowCommand, shared by the window calls and the shell.
#pragma once

#include <windows.h>

#include "platform/Desktop.h"

namespace platform::win32 {

inline int showCommandValue(ShowCommand command) {
    switch (command) {
        case ShowCommand::Hide:
            return SW_HIDE;
        case ShowCommand::ShowNormal:
            return SW_SHOWNORMAL;
        case ShowCommand::Minimize:
            return SW_MINIMIZE;
        case ShowCommand::Restore:
            return SW_RESTORE;
        case ShowCommand::Show:
            return SW_SHOW;
    }
    return SW_SHOW;
}

}  // namespace platform::win32
