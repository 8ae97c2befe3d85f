// The toolbox started as the program starts it, with a suite folder of the test's own and, on demand, the
// progress application's file and window. The window belongs to a simulated process of its own and logs what it
// receives as the progress application reads it: each text from its atom while the message is handled.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/MemoryPlatform.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/MervantaToolsForm.h"
#include "toolbox/ProgressLink.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"

namespace toolbox::testing {

using platform::UString;

class ProgressLinkFixture : public ::testing::Test {
protected:
    ProgressLinkFixture() {
        toolbox.emplace();
        // The suite folder is fixed by the start-up's path step, below the user's application-data folder.
        memory.fileSystem.appData = platform::fromUtf8(appData.path().string());
        MVInitPaths();
    }
    ~ProgressLinkFixture() override {
        resetPathsForTests();
        resetProgramKeyForTests();
    }

    UString progressAppPath() const { return MVSuiteFolder() + UString(kProgressAppFileName); }
    std::filesystem::path progressAppFile() const { return platform::toUtf8(progressAppPath()); }
    void putProgressAppFile() const { std::ofstream(progressAppFile()) << "MZ"; }
    void removeProgressAppFile() const { std::filesystem::remove(progressAppFile()); }

    // The progress application's window, as the started program would make it.
    platform::WindowHandle openProgressWindow() {
        platform::SimulatedWindowSpec blueprint;
        blueprint.className = u"TProgressFormG4";
        blueprint.text = u"Progress";
        blueprint.process = memory.desktop.newProcess();
        const platform::WindowHandle window = memory.desktop.createWindow(blueprint);
        memory.desktop.setHandler(window, [this](platform::MessageId message, platform::WParam wParam,
                                                 platform::LParam lParam) { return receive(message, wParam, lParam); });
        return window;
    }

    // One line per message received: its name and the atom's text, or its wParam for the two without a text.
    std::vector<std::string> received;
    // Runs after a message is logged, inside the handler (nested calls, failures, what was on screen meanwhile).
    std::function<void(const std::string& line)> whileHandling;
    // The progress application's answer to every message.
    platform::LResult answer = 0;

    platform::WindowHandle applicationWindow() const { return memory.widgetset.applicationWindow(); }
    std::string wParamOfApplicationWindow() const { return "wParam=" + std::to_string(applicationWindow()); }

    platform::MemoryPlatform memory;
    support::TemporaryFolder appData;
    std::optional<ToolboxScope> toolbox;

private:
    platform::LResult receive(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
        const ProgressAppMessageIds& ids = progressAppMessages();
        const auto textLine = [&](const char* name) {
            UString text;
            const int length = memory.desktop.globalGetAtomName(static_cast<platform::Atom>(lParam), text, 256);
            return std::string(name) + " " + (length > 0 ? platform::toUtf8(text) : std::string("<no atom>"));
        };
        const auto handleLine = [&](const char* name) {
            return std::string(name) + " wParam=" + std::to_string(wParam) + (lParam != 0 ? " lParam!=0" : "");
        };
        std::string line;
        if (message == ids.MV_SET_ACTIVE_TEMA) {
            line = textLine("MV_SET_ACTIVE_TEMA");
        } else if (message == ids.MV_SET_ACTIVE_CAPTION) {
            line = textLine("MV_SET_ACTIVE_CAPTION");
        } else if (message == ids.MV_SET_ACTIVE_STATUS) {
            line = textLine("MV_SET_ACTIVE_STATUS");
        } else if (message == ids.MV_ACTIVATE_PROGRESSAPP) {
            line = handleLine("MV_ACTIVATE_PROGRESSAPP");
        } else if (message == ids.MV_INACTIVATE_PROGRESSAPP) {
            line = handleLine("MV_INACTIVATE_PROGRESSAPP");
        } else {
            line = "message " + std::to_string(message);
        }
        received.push_back(line);
        if (whileHandling) whileHandling(line);
        return answer;
    }
};

}  // namespace toolbox::testing
