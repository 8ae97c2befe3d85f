#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/memory/MemoryPlatform.h"
#include "toolbox/RemoteSession.h"

namespace {

using platform::ScriptedSessionApi;
using platform::UString;
using namespace toolbox;

const UString kBothFailed = u"Det gick inte att hämta datornamnet i fjärrsessionen!\r\r";

// One session API as a case scripts it.
struct Api {
    int loadFailures = 0;
    std::optional<UString> error;
    std::optional<UString> name;
};

struct ClientNameCase {
    std::string title;
    bool remote = true;
    Api citrix;
    Api terminalServices;
    UString expected;
    // The one error box's text; none when no box may be shown.
    std::optional<UString> box;
    bool citrixTouched = true;
    bool terminalServicesTouched = true;
};

void script(ScriptedSessionApi& api, const Api& answers) {
    api.loadFailures = answers.loadFailures;
    api.error = answers.error;
    api.name = answers.name;
}

std::ostream& operator<<(std::ostream& out, const ClientNameCase& c) {
    return out << c.title;
}

class ClientComputerNameTest : public ::testing::TestWithParam<ClientNameCase> {
protected:
    platform::MemoryPlatform memory;
};

TEST_P(ClientComputerNameTest, AnswersTheNameOfTheComputerTheUserSitsAt) {
    const ClientNameCase& c = GetParam();
    memory.systemInfo.remoteSession = c.remote;
    memory.systemInfo.computer = u"TSSERVER01";
    script(memory.systemInfo.citrix, c.citrix);
    script(memory.systemInfo.terminalServices, c.terminalServices);
    if (c.box) memory.widgetset.answerNextDialog(ui::ModalResult::Ok);

    EXPECT_EQ(MVGetClientComputerName(), c.expected);

    const auto& dialogs = memory.widgetset.dialogs();
    if (c.box) {
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].text, *c.box);
    } else {
        EXPECT_TRUE(dialogs.empty());
    }
    EXPECT_EQ(memory.systemInfo.citrix.touched(), c.citrixTouched);
    EXPECT_EQ(memory.systemInfo.terminalServices.touched(), c.terminalServicesTouched);
    EXPECT_EQ(memory.widgetset.pendingAnswers(), 0u);
}

constexpr int kNeverLoads = 1000;
// The texts are written out here so that a change to what the user is shown fails a test.
const UString kCitrixLoad = u"An error occurred while trying to load WFAPI.dll!";
const UString kTerminalServicesLoad = u"An error occurred while trying to load WTSAPI32.dll!";

Api answering(const UString& name) {
    return Api{0, std::nullopt, name};
}
Api failingQuery() {
    return Api{0, std::nullopt, std::nullopt};
}
Api raising(const UString& error) {
    return Api{0, error, std::nullopt};
}
Api missingLibrary() {
    return Api{kNeverLoads, std::nullopt, std::nullopt};
}

// Title, remote session, Citrix, Terminal Services, the name, the error box, Citrix touched, Terminal Services
// touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientComputerNameTest,
    ::testing::Values(
        ClientNameCase{"LocalSessionGivesThisComputerAndTouchesNoLibrary", false, answering(u"CITRIX-CLIENT"),
                       answering(u"TS-CLIENT"), u"TSSERVER01", std::nullopt, false, false},
        ClientNameCase{"TerminalServicesWithoutCitrix", true, missingLibrary(), answering(u"RECEPTION-3"),
                       u"RECEPTION-3", std::nullopt, true, true},
        ClientNameCase{"CitrixNameWinsAsDeliveredAndTerminalServicesIsNotAsked", true, answering(u" CITRIX-CLIENT "),
                       answering(u"TS-CLIENT"), u" CITRIX-CLIENT ", std::nullopt, true, false},
        ClientNameCase{"CitrixBlanksAndControlCharactersFallThrough", true, answering(u" \t\r "),
                       answering(u"TS-CLIENT"), u"TS-CLIENT", std::nullopt, true, true},
        ClientNameCase{"CitrixQueryFailureFallsThrough", true, failingQuery(), answering(u"TS-CLIENT"), u"TS-CLIENT",
                       std::nullopt, true, true},
        ClientNameCase{"CitrixErrorFallsThroughWithoutABox", true, raising(u"Access is denied."),
                       answering(u"TS-CLIENT"), u"TS-CLIENT", std::nullopt, true, true},
        ClientNameCase{"BothQueriesFailingGiveEmptyWithoutABox", true, failingQuery(), failingQuery(), u"",
                       std::nullopt, true, true},
        ClientNameCase{"OnlyTerminalServicesErrorGivesEmptyWithoutABox", true, answering(u""),
                       raising(u"The handle is invalid."), u"", std::nullopt, true, true},
        ClientNameCase{"MissingCitrixAndTerminalServicesErrorShowOneBoxNamingBoth", true, missingLibrary(),
                       raising(u"The handle is invalid."), u"",
                       kBothFailed + u"Citrix: " + kCitrixLoad + u"\rTerminalServer: The handle is invalid.", true,
                       true},
        ClientNameCase{"CitrixErrorAndMissingTerminalServicesShowOneBoxNamingBoth", true, raising(u"Access is denied."),
                       missingLibrary(), u"",
                       kBothFailed + u"Citrix: Access is denied.\rTerminalServer: " + kTerminalServicesLoad, true,
                       true}),
    [](const auto& info) { return info.param.title; });

TEST(RemoteSessionTest, AnswersWhatTheSystemSaysAboutTheSessionAndTheComputer) {
    platform::MemoryPlatform memory;
    memory.systemInfo.computer = u"KLINIK-PC07";
    EXPECT_FALSE(MVIsRemoteSession());
    memory.systemInfo.remoteSession = true;
    EXPECT_TRUE(MVIsRemoteSession());
    EXPECT_EQ(MVGetComputerName(), u"KLINIK-PC07");
}

TEST(RemoteSessionTest, CitrixLibraryIsLoadedAgainOnEveryCallUntilItLoadsThenKept) {
    platform::MemoryPlatform memory;
    auto& citrix = memory.systemInfo.citrix;
    memory.systemInfo.remoteSession = true;
    citrix.loadFailures = 2;
    citrix.name = u"CITRIX-CLIENT";
    memory.systemInfo.terminalServices.name = u"TS-CLIENT";

    std::vector<UString> names;
    for (int call = 0; call < 4; ++call) names.push_back(MVGetClientComputerName());

    EXPECT_EQ(names, (std::vector<UString>{u"TS-CLIENT", u"TS-CLIENT", u"CITRIX-CLIENT", u"CITRIX-CLIENT"}));
    EXPECT_EQ(citrix.loadAttempts, 3);
    EXPECT_TRUE(citrix.loaded);
    EXPECT_EQ(citrix.queries, 2);
    EXPECT_TRUE(memory.widgetset.dialogs().empty());
}

}  // namespace
