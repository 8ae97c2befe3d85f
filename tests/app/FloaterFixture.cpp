#include "tests/app/FloaterFixture.h"

#include "toolbox/RegistryStore.h"

namespace app::testing {

namespace fs = std::filesystem;

FloaterFixture::FloaterFixture() : databases(root.path()) {
    const fs::path program = root.path() / "Program Files" / "Kalvex Floater";
    fs::create_directories(program);
    platform.fileSystem.current = platform::fromUtf8(program.string()) + u"/";
    platform.fileSystem.commonProgramFiles = platform::fromUtf8((root.path() / "Common Files").string());
    platform.fileSystem.appData = platform::fromUtf8((root.path() / "AppData").string());
    platform.fileSystem.temp = root.withSeparator();
    toolbox::MVInitProgramKey();

    writeDataProviderFile(dataLinks() / "Tessel32.udl", databases.recordOleDb());
    writeDataProviderFile(dataLinks() / "Kalvex.udl", databases.dentalOleDb());
    storeSetting(u"DefaultDataProvider", u"Tessel32.udl", u"DataProvider");
    storeSetting(u"KalvexDataProvider", u"Kalvex.udl", u"DataProvider");
}

FloaterFixture::~FloaterFixture() {
    // The forms (and their connections) go before the databases' folder does.
    ui::application().destroyForms();
}

fs::path FloaterFixture::dataLinks() const {
    return root.path() / "Common Files" / "System" / "Ole DB" / "Data Links";
}

platform::UString FloaterFixture::sectionKey(const platform::UString& section) const {
    return u"SOFTWARE\\Mervanta\\" + toolbox::programKey() + section;
}

std::optional<platform::UString> FloaterFixture::storedSetting(const platform::UString& name,
                                                               platform::RegistryRoot root,
                                                               const platform::UString& section) {
    return platform.registry.stringValue(root, sectionKey(section), name);
}

void FloaterFixture::storeSetting(const platform::UString& name, const platform::UString& value,
                                  const platform::UString& section) {
    platform::RegistryKey key = 0;
    ASSERT_EQ(platform.registry.createKey(platform::RegistryRoot::CurrentUser, sectionKey(section), false, key), 0);
    ASSERT_EQ(platform.registry.setStringValue(key, name, value), 0);
    platform.registry.closeKey(key);
}

}  // namespace app::testing
