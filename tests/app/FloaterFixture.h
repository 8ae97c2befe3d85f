// A floater on the in-memory platform as a clinic has it: a program folder, the shell's folders, the demo's record
// and dental databases named by DataProvider files in the data-links folder, an empty registry otherwise, and a
// 1920 by 1080 screen. All folders are real ones under a temporary folder of the test's.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "app/MainUnit.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Application.h"
#include "tests/app/DemoDatabases.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/MervantaToolsForm.h"

namespace app::testing {

class FloaterFixture : public ::testing::Test {
protected:
    FloaterFixture();
    ~FloaterFixture() override;

    // The key path of a section of the floater's settings, under the program key of the program folder.
    platform::UString sectionKey(const platform::UString& section) const;

    std::optional<platform::UString> storedSetting(const platform::UString& name,
                                                   platform::RegistryRoot root = platform::RegistryRoot::CurrentUser,
                                                   const platform::UString& section = u"KalvexFloater");
    void storeSetting(const platform::UString& name, const platform::UString& value,
                      const platform::UString& section = u"KalvexFloater");

    // For tests that run the program's entry, whose update client checks the progress application on its first use:
    // the record database names a scripted update server, which announces an older progress application than the
    // one installed in the suite folder, so that the check finds it current and shows nothing.
    void serveCurrentProgressApp();

    // The data-links folder, where the DataProvider files Tessel32.udl and Kalvex.udl are.
    std::filesystem::path dataLinks() const;

    // Creates the floater as the program does: the application's main form, its creation handler run.
    TKalvexFloaterFrm& createFloater() { return ui::application().createForm<TKalvexFloaterFrm>(); }

    // Creates the floater, shows it and lets `ms` of virtual time pass.
    TKalvexFloaterFrm& startFloater(int ms = 0) {
        TKalvexFloaterFrm& floater = createFloater();
        floater.show();
        if (ms > 0) platform.widgetset.advance(ms);
        return floater;
    }

    platform::MemoryPlatform platform{kFloaterProgramFile};
    support::TemporaryFolder root;
    DemoDatabases databases;
    // The toolbox's hidden form and progress link, as the program's entry sets them up.
    toolbox::ToolboxScope toolbox;
};

}  // namespace app::testing
