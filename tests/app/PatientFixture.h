// A started floater on the demo databases for the patient lookup, Tessel32 control and tracking tests, with helpers
// to change the record database and to put other programs' windows on the simulated desktop.
#pragma once

#include <string>
#include <vector>

#include "app/PatientMessages.h"
#include "app/RecordSystemControl.h"
#include "tests/app/FloaterFixture.h"

namespace app::testing {

class PatientFixture : public FloaterFixture {
protected:
    PatientFixture();

    // Runs SQL on the record database through the sqlite3 shell; before the floater opens it, or while the
    // floater's own connection holds no read lock (use recordSqlThroughFloater otherwise).
    void recordSql(const std::string& sql);
    // Runs SQL on the floater's own record connection, so that its open transaction sees the change at once.
    void recordSqlThroughFloater(const platform::UString& sql);

    // The floater, created and shown, with its start of work not yet run (no virtual time has passed).
    TKalvexFloaterFrm& floater();

    // The text of the last box shown; empty when none was.
    platform::UString lastDialogText() const;
    std::size_t dialogCount() const { return platform.widgetset.dialogs().size(); }

    // Tessel32 on the desktop: its application window and the window that receives the messages, in a process of
    // its own; every message that reaches it is recorded.
    struct Tessel32 {
        platform::WindowHandle application = 0;
        platform::WindowHandle pages = 0;
    };
    Tessel32 startTessel32(bool minimised = false);
    struct Received {
        platform::MessageId message;
        platform::WParam wParam;
        platform::LParam lParam;
    };
    std::vector<Received> received;  // by every Tessel32 window of startTessel32

    // The dental practice system's window with static-text children holding `texts` (class "Static").
    platform::WindowHandle dentalWindow(const std::vector<platform::UString>& texts,
                                        const platform::UString& title = u"Kalvex Dental - Journal");

    // Hands `text` to the floater as a second start of the program does; gives the floater's answer.
    platform::LResult handOver(const platform::UString& text);

    platform::ProcessId otherProcess = 0;

private:
    TKalvexFloaterFrm* floater_ = nullptr;
};

// A SET_ACTIVE_PATIENT or SET_ACTIVE_FLIK wParam for a patient number as Tessel32 receives it.
inline platform::WParam patientParam(int patientnr) {
    return static_cast<platform::WParam>(static_cast<std::intptr_t>(patientnr));
}

}  // namespace app::testing
