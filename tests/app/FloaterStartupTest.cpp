// The floater's database start-up and shut-down against the demo databases and broken DataProvider files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/FloaterFixture.h"
#include "toolbox/MervantaUser.h"
#include "toolbox/ProgressLink.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/Udataproviders.h"

namespace app::testing {
namespace {

using platform::UString;

class FloaterStartupTest : public FloaterFixture {
protected:
    // The progress application's file in the suite folder and its window in a process of its own, recording the
    // messages it receives by name.
    void runProgressApplication() {
        installProgressApplication();
        openProgressWindow();
    }
    void installProgressApplication() {
        const std::filesystem::path suite = root.path() / "AppData" / "Mervanta" / "Mervanta Suite";
        std::filesystem::create_directories(suite);
        std::ofstream(suite / "VAVeredivaDidI4.exe") << "MZ";
    }
    void openProgressWindow() {
        platform::SimulatedWindowSpec blueprint{u"TProgressFormG4", u"Progress", 0, true,
                                                platform.desktop.newProcess()};
        const auto window = platform.desktop.createWindow(blueprint);
        platform.desktop.setHandler(window, [this](platform::MessageId message, platform::WParam, platform::LParam) {
            const auto& ids = toolbox::progressAppMessages();
            if (message == ids.MV_ACTIVATE_PROGRESSAPP) progressEvents.push_back("activate");
            if (message == ids.MV_INACTIVATE_PROGRESSAPP) progressEvents.push_back("inactivate");
            return 1;
        });
    }
    void setRecordCounter(const UString& table, const UString& field, std::optional<int> value) {
        const std::string where =
            "WHERE TABLENAME = '" + platform::toUtf8(table) + "' AND FIELDNAME = '" + platform::toUtf8(field) + "'";
        std::string sql = "DELETE FROM FIELDCOUNTERS " + where + ";";
        if (value) {
            sql += " INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES ('" + platform::toUtf8(table) +
                   "', '" + platform::toUtf8(field) + "', " + std::to_string(*value) + ");";
        }
        ASSERT_EQ(std::system(("sqlite3 '" + databases.record.string() + "' \"" + sql + "\"").c_str()), 0);
    }

    std::vector<std::string> progressEvents;
};

TEST_F(FloaterStartupTest, AgainstTheDemoDatabasesTheFloaterConnectsAllThreeWithoutABox) {
    runProgressApplication();
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
    EXPECT_FALSE(f.closeNow);
    EXPECT_TRUE(f.Database1.connected());
    EXPECT_TRUE(f.lopnrDatabase.connected());
    EXPECT_TRUE(f.T4Database.connected());
    ASSERT_NE(toolbox::MVToolboxQuery(), nullptr);
    EXPECT_EQ(toolbox::MVToolboxQuery()->connection(), &f.Database1);
    EXPECT_NE(toolbox::MVCipher(), nullptr);
    EXPECT_FALSE(f.UseOnlyDicom);
    EXPECT_EQ(f.QANTALREMISSER.SQL.Count(), 5u);  // letters counted through the registrations
    EXPECT_EQ(f.KalvexGlobUDL, platform::fromUtf8((dataLinks() / "Kalvex.udl").string()));
    // The progress application showed the connecting and stepped back when the start-up was done.
    EXPECT_EQ(progressEvents, (std::vector<std::string>{"activate", "inactivate"}));

    const toolbox::TMervantaUser& user = toolbox::MervantaUser();
    EXPECT_TRUE(user.userTypeIsReadOnly);
    EXPECT_FALSE(user.UserHasSignRights);
    EXPECT_EQ(user.currentUserPersonnr, u"KalvexFloaterTessel");
    EXPECT_EQ(user.CurrentKlinikNr, 0);
}

// The start-up is over long before a progress application it started has made its window; once the window is
// there it is told to step back, and "Ansluter till databasen, vänta..." does not stay on the screen.
TEST_F(FloaterStartupTest, AProgressApplicationWhoseWindowComesAfterTheStartUpIsToldToStepBack) {
    installProgressApplication();
    TKalvexFloaterFrm& f = startFloater();
    ASSERT_EQ(platform.shell.calls.size(), 1u) << "the start-up starts the progress application";
    EXPECT_TRUE(progressEvents.empty());
    EXPECT_FALSE(f.closeNow);

    platform.widgetset.advance(3000);
    openProgressWindow();
    platform.widgetset.advance(1000);
    EXPECT_EQ(progressEvents, std::vector<std::string>{"inactivate"});
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
}

TEST_F(FloaterStartupTest, TheSiteSwitchesComeFromFieldCounters) {
    struct Case {
        std::optional<int> version;
        std::optional<int> onlyDicom;
        bool olderLetters;
        bool useOnlyDicom;
    };
    const Case cases[] = {
        {5, 0, false, false},
        {4, 1, true, true},
        {std::nullopt, std::nullopt, true, false},  // a missing version reads as -1
        {6, 2, false, false},
    };
    for (const Case& c : cases) {
        setRecordCounter(u"DATABASE", u"VERSION", c.version);
        setRecordCounter(u"DICOMSETTINGS", u"USEONLYDICOM", c.onlyDicom);
        TKalvexFloaterFrm f;
        f.create();
        EXPECT_EQ(f.UseOnlyDicom, c.useOnlyDicom) << c.onlyDicom.value_or(-1);
        EXPECT_EQ(f.QANTALREMISSER.SQL.Count(), c.olderLetters ? 4u : 5u) << c.version.value_or(-1);
        EXPECT_TRUE(platform.widgetset.dialogs().empty());
    }
}

TEST_F(FloaterStartupTest, AnUnreachableRecordDatabaseIsNamedAndTheFloaterClosesAtItsFirstShowing) {
    writeDataProviderFile(dataLinks() / "Tessel32.udl",
                          u"Provider=MSDASQL.1;Persist Security Info=False;User ID=tessel;Password=hemligt;"
                          u"Initial Catalog=Tessel32;Data Source=NoSuchSource");
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    TKalvexFloaterFrm& f = createFloater();

    ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
    const ui::RecordedDialog& box = platform.widgetset.dialogs()[0];
    EXPECT_EQ(box.title, u"Information");
    const UString expected =
        u"Det gick inte att ansluta till databasen NoSuchSource: Tessel32 med användarnamnet tessel\r\r";
    EXPECT_EQ(box.text.substr(0, expected.size()), expected);
    EXPECT_GT(box.text.size(), expected.size());  // the driver's own message follows
    EXPECT_TRUE(f.closeNow);
    EXPECT_FALSE(f.lopnrDatabase.connected());
    EXPECT_FALSE(f.T4Database.connected());

    f.show();
    EXPECT_TRUE(ui::application().terminated());
    EXPECT_EQ(platform.widgetset.dialogs().size(), 1u);  // closing adds no box
    // The positioning never ran, so the designed position is what is stored.
    EXPECT_EQ(storedSetting(u"Formleft"), std::optional<UString>(u"1075"));
    EXPECT_EQ(storedSetting(u"Formtop"), std::optional<UString>(u"97"));
}

TEST_F(FloaterStartupTest, AnUnreachableDentalDatabaseIsNamedAndTheProgressApplicationStepsBack) {
    runProgressApplication();
    writeDataProviderFile(dataLinks() / "Kalvex.udl",
                          u"Provider=MSDASQL.1;Persist Security Info=False;User ID=kalvex;Password=x;"
                          u"Initial Catalog=T4;Data Source=NoDentalSource");
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    TKalvexFloaterFrm& f = createFloater();

    ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
    const UString expected =
        u"Det gick inte att ansluta till Kalvexdatabasen NoDentalSource: T4 med användarnamnet kalvex\r\r";
    EXPECT_EQ(platform.widgetset.dialogs()[0].text.substr(0, expected.size()), expected);
    EXPECT_TRUE(f.closeNow);
    EXPECT_TRUE(f.Database1.connected());
    // Told to step back before the box, and again when the start-up ended.
    ASSERT_GE(progressEvents.size(), 2u);
    EXPECT_EQ(progressEvents[0], "activate");
    EXPECT_EQ(progressEvents[1], "inactivate");
    EXPECT_EQ(progressEvents.back(), "inactivate");
}

TEST_F(FloaterStartupTest, WithoutADataProviderFileTheUserIsAskedAndACancelledChoiceEndsInTheConnectionMessage) {
    std::filesystem::remove(dataLinks() / "Tessel32.udl");
    std::filesystem::remove(dataLinks() / "Kalvex.udl");
    // The missing file is reported and the DataProviders dialog offered; the user cancels it.
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    int dialogsCancelled = 0;
    ui::Timer user(nullptr, u"user", 100, true);
    user.onTimer = [&](platform::Component&) {
        if (toolbox::TfrmDataProviders* dialog = toolbox::shownDataProvidersDialog()) {
            dialog->BitBtn2.click();
            ++dialogsCancelled;
        }
    };
    TKalvexFloaterFrm& f = createFloater();
    user.setEnabled(false);
    EXPECT_EQ(dialogsCancelled, 1);
    EXPECT_EQ(platform.widgetset.dialogs()[0].text.rfind(u"Kunde inte hitta den angivna DataProvider-filen ", 0), 0u);
    // With no file the connection string is only "Provider=": the record connection fails with its own message,
    // and the floater closes at its first showing.
    ASSERT_EQ(platform.widgetset.dialogs().size(), 2u);
    EXPECT_EQ(platform.widgetset.dialogs()[1].text.rfind(u"Det gick inte att ansluta till databasen ", 0), 0u);
    EXPECT_TRUE(f.closeNow);
    EXPECT_FALSE(f.Database1.connected());
}

TEST_F(FloaterStartupTest, ClosingTheFloaterClosesItsConnectionsAndLetsGoOfTheToolboxQuery) {
    TKalvexFloaterFrm& f = startFloater();
    f.Database1.BeginTrans();
    f.Button1.click();
    EXPECT_FALSE(f.Database1.connected());
    EXPECT_FALSE(f.lopnrDatabase.connected());
    EXPECT_FALSE(f.T4Database.connected());
    EXPECT_EQ(toolbox::MVToolboxQuery(), nullptr);
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
}

}  // namespace
}  // namespace app::testing
