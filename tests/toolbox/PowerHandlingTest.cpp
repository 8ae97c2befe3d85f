#include <gtest/gtest.h>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "tests/toolbox/RecordDatabaseFixture.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/PowerHandling.h"
#include "toolbox/ProcessExit.h"

namespace toolbox::testing {
namespace {

using ui::ModalResult;

// The floater's connections, the dental one left unconnected, and a second form with a connection of its own.
class FloaterForm : public ui::Form {
public:
    FloaterForm() : Form(nullptr, u"KalvexFloaterFrm", u"TKalvexFloaterFrm") {
        QKUNDER.setConnection(&Database1);
        QKUNDER.SQL.Add(u"SELECT * FROM FIELDCOUNTERS");
    }
    data::Connection Database1{this, u"Database1"};
    data::Connection lopnrDatabase{this, u"lopnrDatabase"};
    data::Connection T4Database{this, u"T4Database"};
    data::Query QKUNDER{this, u"QKUNDER"};
};

class DicomForm : public ui::Form {
public:
    DicomForm() : Form(nullptr, u"frmDicomStatus", u"TfrmDicomStatus") {}
    data::Connection dbDicom{this, u"dbDicom"};
};

const UString kQuestionStart =
    u"Databasanslutningen har avbrutits på ett felaktigt sätt!\r"
    u"Och det automatiska återanslutningsförsöket resulterade i följande fel:\r\r";
const UString kQuestionEnd = u"\r\rFörsöka ansluta igen?";
const UString kGivingUp = u"Det gick inte att ansluta till databasen igen. Programmet avslutas.\r\r";

UString reconnectedText(int count) {
    return u"Programmet har återanslutit " + platform::intToText(count) +
           u" anslutningar till databasen. Kontrollera att ingen data förlorats.";
}

class PowerHandlingTest : public RecordDatabaseTest {
protected:
    void SetUp() override {
        RecordDatabaseTest::SetUp();
        if (IsSkipped()) return;
        previousExitHook = setProcessExitHook([this](int code) { exitCodes.push_back(code); });
        floater = &ui::application().createForm<FloaterForm>();
        dicom = &ui::application().createForm<DicomForm>();
        for (data::Connection* c : {&floater->Database1, &floater->lopnrDatabase, &dicom->dbDicom}) connect(*c);
        floater->T4Database.setConnectionString(connectionString());
        floater->QKUNDER.Open();
    }
    void TearDown() override {
        setBeforeMessageBox({});
        setProcessExitHook(previousExitHook);
        RecordDatabaseTest::TearDown();
    }

    // A connection string on which connecting fails at once, with a password that must not be shown, and the
    // string as the user may see it.
    struct Unreachable {
        UString connectionString;
        UString shown;
    };
    Unreachable unreachable() const {
        if (GetParam() == Backend::SQLite) {
            return {u"Driver=SQLite3;Database=/nonexistent-kf-test/none/test.db;Pwd=hemligt",
                    u"Driver=SQLite3;Database=/nonexistent-kf-test/none/test.db;Pwd=*****"};
        }
        return {u"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=kf_test;Uid=kf_test;Pwd=hemligt;",
                u"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=kf_test;Uid=kf_test;Pwd=*****;"};
    }
    std::vector<data::Connection*> marked() const {
        return {&floater->Database1, &floater->lopnrDatabase, &dicom->dbDicom};
    }
    void expectBackInATransaction(data::Connection& connection) {
        EXPECT_TRUE(connection.connected()) << platform::toUtf8(connection.name());
        EXPECT_TRUE(connection.InTransaction()) << platform::toUtf8(connection.name());
    }
    bool terminated() { return ui::application().terminated(); }

    FloaterForm* floater = nullptr;
    DicomForm* dicom = nullptr;
    std::vector<int> exitCodes;
    ProcessExitHook previousExitHook;
};

TEST_P(PowerHandlingTest, SleepDisconnectsAndMarksTheConnectedConnectionsOnly) {
    MVHandlePowerBroadcast(PBT_APMSUSPEND);
    for (data::Connection* connection : marked()) {
        EXPECT_FALSE(connection->connected()) << platform::toUtf8(connection->name());
        EXPECT_EQ(connection->tag, 666) << platform::toUtf8(connection->name());
    }
    EXPECT_EQ(floater->T4Database.tag, 0);
    EXPECT_FALSE(floater->QKUNDER.Active()) << "a connection's queries close with it";
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(now(), 0u);
}

TEST_P(PowerHandlingTest, WakeUpHoldsTheThreadTenSecondsThenReconnectsInsideNewTransactionsAndReportsTheCount) {
    MVHandlePowerBroadcast(PBT_APMSUSPEND);
    // A timer due halfway through the wait (the tracking pass, say) must not run against the closed connections:
    // it ticks once the message loop runs again, and then finds them back.
    std::vector<bool> connectedAtTicks;
    ui::Timer halfway(nullptr, u"halfway", 5000);
    halfway.onTimer = [&](platform::Component&) {
        connectedAtTicks.push_back(floater->Database1.connected());
        halfway.setEnabled(false);
    };
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVHandlePowerBroadcast(PBT_APMRESUMESUSPEND);

    EXPECT_TRUE(connectedAtTicks.empty()) << "a timer ran during the wait";
    EXPECT_EQ(now(), 10'000u);
    for (data::Connection* connection : marked()) expectBackInATransaction(*connection);
    EXPECT_FALSE(floater->T4Database.connected()) << "a connection that was not connected stays so";
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].text, reconnectedText(3));
    EXPECT_EQ(dialogs()[0].type, ui::DialogType::Information);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_FALSE(terminated());

    ui::application().processMessages();
    EXPECT_EQ(connectedAtTicks, std::vector<bool>{true});
}

TEST_P(PowerHandlingTest, SleepMarkStaysSoEveryLaterWakeUpTakesTheConnectionUpAgain) {
    MVHandlePowerBroadcast(PBT_APMSUSPEND);
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVHandlePowerBroadcast(PBT_APMRESUMESUSPEND);
    floater->Database1.close();
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVHandlePowerBroadcast(PBT_APMRESUMESUSPEND);
    for (data::Connection* connection : marked()) expectBackInATransaction(*connection);
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[1].text, reconnectedText(3));
}

TEST_P(PowerHandlingTest, WakeUpWithoutAnEarlierSleepReportsNoConnections) {
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVHandlePowerBroadcast(PBT_APMRESUMESUSPEND);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].text, reconnectedText(0));
    EXPECT_FALSE(floater->Database1.InTransaction()) << "an unmarked connection is left alone";
}

TEST_P(PowerHandlingTest, ConnectionStillAwayAfterYesEndsTheProgramWithExitCodeOne) {
    MVHandlePowerBroadcast(PBT_APMSUSPEND);
    floater->Database1.setConnectionString(unreachable().connectionString);
    memory.widgetset.answerNextDialog(ModalResult::Yes);
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVHandlePowerBroadcast(PBT_APMRESUMESUSPEND);

    ASSERT_EQ(dialogs().size(), 2u);
    const ui::RecordedDialog& question = dialogs()[0];
    EXPECT_EQ(question.type, ui::DialogType::Confirmation);
    EXPECT_TRUE(question.text.starts_with(kQuestionStart)) << platform::toUtf8(question.text);
    EXPECT_TRUE(question.text.ends_with(kQuestionEnd)) << platform::toUtf8(question.text);
    EXPECT_GT(question.text.size(), kQuestionStart.size() + kQuestionEnd.size()) << "the error's message is in it";

    EXPECT_EQ(dialogs()[1].text, kGivingUp + u"Det gick inte att återansluta KalvexFloaterFrm.Database1!\r" +
                                     u"ConnectionString = " + unreachable().shown + u"\r\r");

    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_TRUE(terminated());
    // The connections after the lost one were still taken up.
    expectBackInATransaction(floater->lopnrDatabase);
    expectBackInATransaction(dicom->dbDicom);
}

TEST_P(PowerHandlingTest, AnsweringNoLeavesTheConnectionClosedAndTheProgramRunning) {
    MVHandlePowerBroadcast(PBT_APMSUSPEND);
    dicom->dbDicom.setConnectionString(unreachable().connectionString);
    memory.widgetset.answerNextDialog(ModalResult::No);
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVHandlePowerBroadcast(PBT_APMRESUMESUSPEND);

    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[1].text, reconnectedText(2));
    EXPECT_FALSE(dicom->dbDicom.connected());
    expectBackInATransaction(floater->Database1);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_FALSE(terminated());
}

TEST_P(PowerHandlingTest, AnsweringYesOnceTheDatabaseIsBackReconnects) {
    MVHandlePowerBroadcast(PBT_APMSUSPEND);
    floater->lopnrDatabase.setConnectionString(unreachable().connectionString);
    // The server comes back while the question is on the screen.
    setBeforeMessageBox([&] {
        if (!floater->lopnrDatabase.connected()) floater->lopnrDatabase.setConnectionString(connectionString());
    });
    memory.widgetset.answerNextDialog(ModalResult::Yes);
    memory.widgetset.answerNextDialog(ModalResult::Ok);
    MVHandlePowerBroadcast(PBT_APMRESUMESUSPEND);

    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[0].type, ui::DialogType::Confirmation);
    EXPECT_EQ(dialogs()[1].text, reconnectedText(3));
    for (data::Connection* connection : marked()) expectBackInATransaction(*connection);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_P(PowerHandlingTest, OtherPowerEventsChangeNothing) {
    for (platform::WParam event : {0u, 5u, 6u, 10u, 18u, 0x8013u}) {
        MVHandlePowerBroadcast(event);
        for (data::Connection* connection : marked()) {
            EXPECT_TRUE(connection->connected()) << event;
            EXPECT_EQ(connection->tag, 0) << event;
        }
    }
    EXPECT_TRUE(floater->QKUNDER.Active());
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(now(), 0u);
}

KF_DATA_BACKENDS(PowerHandlingTest);

}  // namespace
}  // namespace toolbox::testing
