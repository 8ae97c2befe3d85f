#include "tests/app/FloaterFixture.h"

#include "toolbox/RegistryStore.h"

namespace app::testing {

namespace fs = std::filesystem;

FloaterFixture::FloaterFixture() : databases(root.path()) {
    installClinic(platform, root.path(), databases.recordOleDb(), databases.dentalOleDb());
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
