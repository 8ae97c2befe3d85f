/*
 * Builds the hidden update form and wires its socket and two timers to handlers that mostly leave
 * flags in the shared update state for the waiting code. UpdateScope creates the form, resets that
 * state, installs the progress link's update check and only then publishes the form, which
 * UpdateProgramForm hands out. Incoming bytes go to takeRead, and its failures are shown as
 * information boxes rather than passed on.
 */
#include "update/UpdateProgramForm.h"

#include <new>

#include "platform/Error.h"
#include "platform/Platform.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/ProgressLink.h"
#include "update/ExeFileCheck.h"
#include "update/ReplyReader.h"
#include "update/UpdateState.h"

namespace update {

namespace {

// Set only while an UpdateScope lives; UpdateProgramForm raises an error while it is null.
TfrmUpdateProgram* liveForm = nullptr;

constexpr int kSocketTimerMs = 5000;

}  // namespace

TfrmUpdateProgram::TfrmUpdateProgram()
    : ui::Form(nullptr, u"frmUpdateProgram", u"TfrmUpdateProgram"),
      SocketTimer(this, u"SocketTimer", kSocketTimerMs, false),
      UpdateTimer(this, u"UpdateTimer", kSocketTimerMs, false) {
    SocketTimer.onTimer = [this](platform::Component&) { SocketTimerTimer(); };
    UpdateTimer.onTimer = [this](platform::Component&) { UpdateTimerTimer(); };
    // renewSocket is used again later to put in a fresh socket with these same three handlers.
    renewSocket();
}

TfrmUpdateProgram::~TfrmUpdateProgram() = default;

void TfrmUpdateProgram::renewSocket() {
    UpdateSocket = platform::sockets().createClientSocket();
    UpdateSocket->onConnect = [this] { UpdateSocketConnect(); };
    UpdateSocket->onRead = [this] { UpdateSocketRead(); };
    UpdateSocket->onError = [this](int errorCode) { UpdateSocketError(errorCode); };
}

void TfrmUpdateProgram::restartUpdateTimer(int intervalMs) {
    UpdateTimer.setEnabled(false);
    UpdateTimer.setInterval(intervalMs);
    UpdateTimer.setEnabled(true);
}

void TfrmUpdateProgram::restartSocketTimer() {
    SocketTimer.setEnabled(false);
    // Switching off and on starts the countdown over from the full interval without changing it.
    SocketTimer.setEnabled(true);
}

// Connecting is judged by the socket's state where the waiting code looks at it.
void TfrmUpdateProgram::UpdateSocketConnect() {}

void TfrmUpdateProgram::UpdateSocketRead() {
    UpdateState& state = updateState();
    try {
        takeRead(*this, UpdateSocket->receive());
    } catch (const platform::Error& error) {
        // Only the read buffer is dropped here; the collected payload and the collecting flags
        // stay as they were.
        state.receiveBuffer.clear();
        toolbox::MVShowInfo(u"Error in UpdateSocketRead!\r\r" + error.message());
    } catch (const std::bad_alloc& error) {
        // No memory for a reply: the reply is dropped and the program goes on.
        state.receiveBuffer.clear();
        state.payloadStream.clear();
        // With both flags cleared, the next read is not taken as part of the dropped reply.
        DataNotReady = false;
        DataIsNewFile = false;
        toolbox::MVShowInfo(u"Error in UpdateSocketRead!\r\r" + platform::fromUtf8(error.what()));
    }
}

// Handled here: the socket raises nothing, and the waiting code turns the flag into its message.
void TfrmUpdateProgram::UpdateSocketError(int errorCode) {
    UpdateState& state = updateState();
    state.socketError = true;
    state.socketErrorCode = errorCode;
}

void TfrmUpdateProgram::SocketTimerTimer() {
    updateState().replyTimedOut = true;
    // Each timer fires once: it switches itself off after setting its flag.
    SocketTimer.setEnabled(false);
}

void TfrmUpdateProgram::UpdateTimerTimer() {
    updateState().timedOut = true;
    UpdateTimer.setEnabled(false);
    // Closing the socket ends the connection the update check was waiting on.
    UpdateSocket->close();
}

UpdateScope::UpdateScope() {
    form_.create();
    resetUpdateState();
    toolbox::setProgressAppUpdateCheck([](UString& path) { return MVCheckForNewExeFile(path); });
    // The pointer is set last, so if create throws, UpdateProgramForm still raises its error.
    liveForm = &form_;
}

UpdateScope::~UpdateScope() {
    liveForm = nullptr;
    // An empty function takes away the check the constructor installed.
    toolbox::setProgressAppUpdateCheck({});
}

TfrmUpdateProgram& UpdateProgramForm() {
    if (liveForm == nullptr) throw platform::Error(u"The update form has not been created");
    return *liveForm;
}

}  // namespace update
