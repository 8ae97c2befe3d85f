/*
 * Makes a request to the update server and waits for its reply by pumping window messages until a
 * flag in the shared update state is set. The reply reader sets replyReceived, and the form's
 * timers set the time-out flags. A connection is made on demand with a 5-second time-out on
 * UpdateTimer and then left open. The server version is asked once per run and kept in the update
 * state.
 */
#include "update/ServerQuery.h"

#include "platform/Error.h"
#include "platform/ui/Application.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/ProgressLink.h"
#include "update/ServerSettings.h"
#include "update/UpdateProgramForm.h"
#include "update/UpdateRequests.h"
#include "update/UpdateState.h"
#include "update/VersionNumbers.h"

namespace update {

namespace {

// The time-out for opening the socket, run on UpdateTimer.
constexpr int kConnectTimeoutMs = 5000;
// Every wait here ends by a timer of the form; this bound only keeps a lost timer from holding the program.
constexpr int kLongestWaitMs = 60'000;

// Connects unless connected: loads the settings, opens the socket and waits for it with UpdateTimer as the
// time-out. A socket that reported an error is replaced by a fresh one.
bool connectForQuery(TfrmUpdateProgram& form) {
    if (form.UpdateSocket->connected()) return true;
    UpdateState& state = updateState();
    MVLoadServerSettings(*form.UpdateSocket);
    // The flags are cleared before opening, so a stale error or time-out cannot end this wait at
    // once.
    state.socketError = false;
    form.UpdateSocket->open();
    state.timedOut = false;
    form.restartUpdateTimer(kConnectTimeoutMs);
    waitFor([&] { return state.timedOut || state.socketError || form.UpdateSocket->connected(); }, kLongestWaitMs);
    // Cleared again, so the time-out does not leak into the next wait on UpdateTimer.
    state.timedOut = false;
    form.UpdateTimer.setEnabled(false);
    const bool connected = form.UpdateSocket->connected();
    // Only a socket that reported an error is replaced; after a plain time-out the same socket is
    // kept.
    if (!connected && state.socketError) form.renewSocket();
    return connected;
}

UString askServer(const std::string& request) {
    TfrmUpdateProgram& form = UpdateProgramForm();
    UpdateState& state = updateState();
    // The reply reader accepts a reply only while replyReceived is false, so both must be reset
    // before sending.
    state.replyText.clear();
    state.replyReceived = false;
    if (!connectForQuery(form)) {
        toolbox::MVShowError(u"Det gick inte att ansluta till uppdateringsservern (felkod " +
                             platform::intToText(state.socketErrorCode) + u").\r\rKontrollera inställningarna!");
        return UString();
    }
    // SocketTimer is started before the send because the reply reader accepts a query's reply only
    // while that timer runs.
    form.restartSocketTimer();
    state.replyTimedOut = false;
    form.UpdateSocket->send(request);
    waitFor([&] { return state.replyReceived || state.replyTimedOut; }, kLongestWaitMs);
    // Stopping the timer makes any late reply to this request be ignored.
    form.SocketTimer.setEnabled(false);
    return state.replyReceived ? state.replyText : UString();
}

}  // namespace

bool waitFor(const std::function<bool()>& done, int limitMs) {
    return ui::application().processMessagesUntil(done, limitMs);
}

UString QueryServer(const std::string& request) {
    toolbox::MVShowProgress(u"Hämtar data", u"Programmet kommunicerar med servern, vänta...", 1);
    UString result;
    try {
        result = askServer(request);
    } catch (const platform::Error& error) {
        toolbox::MVShowError(u"Det gick inte att hämta data från servern!\r\r" + error.message());
    }
    toolbox::MVHideProgress();
    return result;
}

long long MVGetServerVersion() {
    UpdateState& state = updateState();
    // -1 means not asked yet. Even a failed ask stores 0, so the server is asked, and the message
    // shown, once per run.
    if (state.serverVersion != -1) return state.serverVersion;
    // A failed or unreadable reply gives 0, which is below 3980, so the user is told. For example,
    // "4.01.0" gives 4010 and passes.
    state.serverVersion = versionNumberOfText(QueryServer(serverVersionRequest())).value_or(0);
    if (state.serverVersion < kLowestServerVersion) {
        toolbox::MVShowError(
            u"Programmet kräver version 4.00.0 eller senare av uppdateringsservern.\r\rKontakta Mervanta för hjälp "
            u"med uppgraderingen av servern.");
    }
    return state.serverVersion;
}

}  // namespace update
