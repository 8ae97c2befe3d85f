/*
 * One function-local record serves every caller. resetCheckFlags leaves the buffers, reply text,
 * target path and cached server version alone.
 */
#include "update/UpdateState.h"

namespace update {

UpdateState& updateState() {
    static UpdateState state;
    return state;
}

void resetCheckFlags() {
    UpdateState& state = updateState();
    state.timedOut = false;
    state.replyTimedOut = false;
    state.socketError = false;
    state.socketErrorCode = 0;
    state.serverFetching = false;
    state.serverReady = false;
    state.aborted = false;
    state.replyReceived = false;
    state.errorText.clear();
    state.newClientResult = 0;
    state.announcedVersion.reset();
}

void resetUpdateState() {
    // Also puts longestReplyBytes back to its default.
    updateState() = UpdateState{};
}

}  // namespace update
