#include "toolbox/DataProviderFiles.h"

#include "platform/Platform.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"

namespace toolbox {

UString providerConnectionString(const UString& dataProviderFile) {
    // The profile reader looks for a name without a folder in the Windows folder, not in the current one, so a
    // file that exists as a relative name would read as empty: the reader gets the full path.
    const UString file = platform::fileSystem().fullPath(dataProviderFile);
    return u"Provider=" + MVReadIniString(file, u"oledb", u"Provider");
}

UString dataProviderFileOf(const UString& setting) {
    return dataProviderFileExists(setting) ? setting : MVDataLinksFolder() + setting;
}

bool dataProviderFileExists(const UString& path) {
    return platform::fileSystem().fileExists(path);
}

UString fileNamePart(const UString& path) {
    const char16_t separator = platform::fileSystem().pathSeparator();
    const std::size_t cut = path.find_last_of(UString{separator, u':'});
    return cut == UString::npos ? path : path.substr(cut + 1);
}

}  // namespace toolbox
