// Messages to the other programs on the desktop (Tessel32, the progress application, another floater). They are
// sent synchronously, so that a text handed over as a global atom can be read while the message is handled, but a
// program that has stopped answering must not freeze this one with it: the send gives up on a hung window, and on
// any window that has not answered in time, and the caller goes on as if the program were not running.
#pragma once

#include <optional>

#include "platform/Desktop.h"

namespace toolbox {

// How long a program that the system does not (yet) take for hung is given to answer. A healthy receiver answers
// in milliseconds, but Tessel32 may open the patient it is sent before it answers, which over a slow network can
// take seconds, and a message given up on is lost for the user. Ten seconds is twice the five seconds after which
// Windows itself calls a window "not responding"; by the next message such a window counts as hung, and the send
// gives up on it at once.
constexpr unsigned kPeerAnswerTimeoutMs = 10'000;

// Sends `message` to another program's window and gives its answer, or nothing when the window is gone, its
// program hangs or it did not answer within kPeerAnswerTimeoutMs. A message given up on may still be handled
// later, once the program takes its messages again.
std::optional<platform::LResult> sendToPeer(platform::WindowHandle window, platform::MessageId message,
                                            platform::WParam wParam, platform::LParam lParam);

}  // namespace toolbox
