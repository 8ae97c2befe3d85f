#include "tests/app/FloaterFixture.h"

#include "dicom/ImageManager.h"
#include "dicom/PatientNameLookup.h"
#include "toolbox/RegistryStore.h"

namespace app::testing {

namespace fs = std::filesystem;

FloaterFixture::FloaterFixture() : databases(root.path()) {
    installClinic(platform, root.path(), databases.recordOleDb(), databases.dentalOleDb());
    // Each floater starts as a new process does: no image manager and nothing remembered of a patient's names.
    dicom::resetImageSourcesForTests();
    dicom::forgetPatientNameForTests();
}

FloaterFixture::~FloaterFixture() {
    // The image sources hold the floater's record connection; they go first, then the forms (and their
    // connections), before the databases' folder does.
    dicom::resetImageSourcesForTests();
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
