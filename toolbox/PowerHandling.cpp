#include "toolbox/PowerHandling.h"

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Transactions.h"
#include "platform/ui/Application.h"
#include "toolbox/ApplicationComponents.h"
#include "toolbox/MaskedConnectionString.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/ProcessExit.h"

namespace toolbox {

namespace {

// The mark of a connection that was connected when the computer went to sleep. It is never cleared: a connection
// that was connected at an earlier sleep is taken up again at every later wake-up.
constexpr long kSleepTag = 666;

// The network and the database server need a while after the computer wakes before they answer again. The wait
// holds the main thread: every connection is closed until it ends, so no timer, hand-over or click may run a
// lookup or an import against them meanwhile.
constexpr int kResumeWaitMs = 10'000;

constexpr int kExitCodeConnectionLost = 1;

void disconnectForSleep() {
    for (const auto& [form, connection] : applicationComponents<data::Connection>()) {
        if (!connection->connected()) continue;
        // Closing also closes the connection's queries: nothing is left that refers to a server that will have
        // dropped the connection by the time the computer wakes.
        connection->close();
        connection->tag = kSleepTag;
    }
}

void connectInTransaction(data::Connection& connection) {
    connection.open();
    data::beginUnlessOpen(connection);
}

UString askToRetryText(const platform::Error& error) {
    return u"Databasanslutningen har avbrutits på ett felaktigt sätt!\r"
           u"Och det automatiska återanslutningsförsöket resulterade i följande fel:\r\r" +
           error.message() + u"\r\rFörsöka ansluta igen?";
}

UString failureText(const ui::Form& form, const data::Connection& connection) {
    return u"Det gick inte att återansluta " + form.name() + u"." + connection.name() + u"!\rConnectionString = " +
           maskedConnectionString(connection.connectionString()) + u"\r\r";
}

void reconnectAfterSleep() {
    ui::application().sleep(kResumeWaitMs);

    int reconnected = 0;
    UString failures;
    bool allBack = true;
    for (const auto& [form, connection] : applicationComponents<data::Connection>()) {
        if (connection->tag != kSleepTag) continue;
        try {
            connection->close();
            connectInTransaction(*connection);
            ++reconnected;
        } catch (const platform::Error& error) {
            // A connection the user gives up on stays closed; its next use reports its own failure.
            if (MVAskYesNo(askToRetryText(error)) != ui::ModalResult::Yes) continue;
            try {
                connectInTransaction(*connection);
                ++reconnected;
            } catch (const platform::Error&) {
                failures += failureText(*form, *connection);
                allBack = false;
            }
        }
    }

    if (allBack) {
        MVShowError(u"Programmet har återanslutit " + platform::intToText(reconnected) +
                    u" anslutningar till databasen. Kontrollera att ingen data förlorats.");
        return;
    }
    // Going on without a connection the user wanted back would fail at every step; the program ends instead.
    MVShowError(u"Det gick inte att ansluta till databasen igen. Programmet avslutas.\r\r" + failures);
    ui::application().terminate();
    MVExitProcess(kExitCodeConnectionLost);
}

}  // namespace

void MVHandlePowerBroadcast(platform::WParam event) {
    if (event == PBT_APMSUSPEND) {
        disconnectForSleep();
    } else if (event == PBT_APMRESUMESUSPEND) {
        reconnectAfterSleep();
    }
}

}  // namespace toolbox
