// Which computer the user sits at. Inside a remote desktop session (Citrix or Terminal Services) that is the
// client device, not the server the program runs on; the update requests name it to the update server.
#pragma once

#include "platform/Text.h"

namespace toolbox {

using platform::UString;

// True when the process runs in a remote desktop session.
bool MVIsRemoteSession();

// The name of the computer the process runs on (at most 15 characters).
UString MVGetComputerName();

// The client device's name in a remote session, otherwise this computer's name; empty when no name could be
// found. Citrix's name wins; a missing or blank one falls through to Terminal Services'. Never raises: only when
// both sources raise errors is the user told, in one error box naming both.
UString MVGetClientComputerName();

}  // namespace toolbox
