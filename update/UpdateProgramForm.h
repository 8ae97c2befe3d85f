// The update client's hidden form: the socket to the update server, its two timers and the handlers that take
// the server's replies apart. It exists for the whole run: the entry creates an UpdateScope right after the
// toolbox's and keeps it until the program ends.
#pragma once

#include <memory>

#include "platform/Sockets.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace update {

using platform::UString;

class TfrmUpdateProgram : public ui::Form {
public:
    TfrmUpdateProgram();
    ~TfrmUpdateProgram() override;

    // The connection to the update server; replaced by a fresh one after it has reported an error.
    std::unique_ptr<platform::ClientSocket> UpdateSocket;
    // 5000 ms, on while a QueryServer request waits for its reply; its tick is the reply's time-out.
    ui::Timer SocketTimer;
    // 5000 or 30000 ms, on while connecting or while the update check waits; its tick is the time-out, and it
    // closes the connection.
    ui::Timer UpdateTimer;

    // A reply that began with the start marker is still being collected.
    bool DataNotReady = false;
    // The reply being collected is a program file.
    bool DataIsNewFile = false;

    void UpdateSocketConnect();
    void UpdateSocketRead();
    void UpdateSocketError(int errorCode);
    void SocketTimerTimer();
    void UpdateTimerTimer();

    // A fresh socket with the same handlers in place of the current one (a socket that reported an error is not
    // used again).
    void renewSocket();
    // Starts UpdateTimer's countdown over with `intervalMs`.
    void restartUpdateTimer(int intervalMs);
    // Starts SocketTimer's countdown over.
    void restartSocketTimer();
};

class UpdateScope {
public:
    // Creates the hidden form, starts the update state afresh (the server version not yet asked) and lets the
    // progress link check the progress application's file through this layer.
    UpdateScope();
    ~UpdateScope();
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

    TfrmUpdateProgram& form() { return form_; }

private:
    TfrmUpdateProgram form_;
};

// The hidden form of the live UpdateScope; raises platform::Error when there is none (a wiring fault that the
// callers' handlers report like any failure of the check).
TfrmUpdateProgram& UpdateProgramForm();

}  // namespace update
