#include "toolbox/PeerMessages.h"

#include "platform/Platform.h"

namespace toolbox {

std::optional<platform::LResult> sendToPeer(platform::WindowHandle window, platform::MessageId message,
                                            platform::WParam wParam, platform::LParam lParam) {
    return platform::desktop().sendMessageTimeout(window, message, wParam, lParam, kPeerAnswerTimeoutMs);
}

}  // namespace toolbox
