// A floater on the in-memory platform: a Windows-like program folder, an empty registry, a 1920 by 1080 screen.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "app/MainUnit.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Application.h"

namespace app::testing {

class FloaterFixture : public ::testing::Test {
protected:
    FloaterFixture() { platform.fileSystem.current = u"C:\\Program Files\\Kalvex Floater\\"; }

    static constexpr const char16_t* kFloaterKey = u"SOFTWARE\\Mervanta\\C_Program_Files_Kalvex_Floater\\KalvexFloater";

    std::optional<platform::UString> storedSetting(const platform::UString& name,
                                                   platform::RegistryRoot root = platform::RegistryRoot::CurrentUser) {
        return platform.registry.stringValue(root, kFloaterKey, name);
    }
    void storeSetting(const platform::UString& name, const platform::UString& value) {
        platform::RegistryKey key = 0;
        ASSERT_EQ(platform.registry.createKey(platform::RegistryRoot::CurrentUser, kFloaterKey, false, key), 0);
        ASSERT_EQ(platform.registry.setStringValue(key, name, value), 0);
        platform.registry.closeKey(key);
    }

    // Creates the floater as the program does: the application's main form, its creation handler run.
    TKalvexFloaterFrm& createFloater() { return ui::application().createForm<TKalvexFloaterFrm>(); }

    // Creates the floater, shows it and lets `ms` of virtual time pass.
    TKalvexFloaterFrm& startFloater(int ms = 0) {
        TKalvexFloaterFrm& floater = createFloater();
        floater.show();
        if (ms > 0) platform.widgetset.advance(ms);
        return floater;
    }

    platform::MemoryPlatform platform;
};

}  // namespace app::testing
