#include "toolbox/ToolboxPaths.h"

#include "platform/Error.h"
#include "platform/Platform.h"
#include "toolbox/Connections.h"
#include "toolbox/DataProviderFiles.h"
#include "toolbox/ProgressLink.h"
#include "toolbox/RegistryStore.h"

namespace toolbox {

namespace {

struct Folders {
    UString program;
    UString dataLinks;
    UString suite;
};

Folders& folders() {
    static Folders state;
    return state;
}

// `base` followed by each name and a separator of the platform's own (on Windows "\").
UString folderBelow(const UString& base, std::initializer_list<const char16_t*> names) {
    const char16_t separator = platform::fileSystem().pathSeparator();
    UString folder = base;
    folder.push_back(separator);
    for (const char16_t* name : names) {
        folder += name;
        folder.push_back(separator);
    }
    return folder;
}

UString dataLinksFolder() {
    // Without the shell's folder the path still has its shape, below the root, as the system has always built it.
    const UString common =
        platform::fileSystem().specialFolder(platform::SpecialFolder::CommonProgramFiles).value_or(UString());
    return folderBelow(common, {u"System", u"Ole DB", u"Data Links"});
}

// The record database's file: the stored setting, then the last command-line argument that names a data-link file
// found as given, in the program folder or in the data-links folder.
UString recordDataProviderFile() {
    UString file = dataProviderFileOf(MVReadFromRegistry(u"DataProvider", u"DefaultDataProvider"));
    for (const UString& argument : platform::systemInfo().commandLineArguments()) {
        if (platform::upperCase(argument).find(u".UDL") == UString::npos) continue;
        for (const UString& candidate : {argument, folders().program + argument, folders().dataLinks + argument}) {
            if (dataProviderFileExists(candidate)) {
                file = candidate;
                break;
            }
        }
    }
    return file;
}

UString suiteFolder() {
    const auto appData = platform::fileSystem().specialFolder(platform::SpecialFolder::AppData);
    if (!appData) return UString();
    const UString folder = folderBelow(*appData, {u"Mervanta", u"Mervanta Suite"});
    if (!platform::fileSystem().directoryExists(folder) && !platform::fileSystem().createFolders(folder)) {
        return UString();
    }
    return folder;
}

}  // namespace

const UString& MVProgramFolder() {
    return folders().program;
}

const UString& MVDataLinksFolder() {
    return folders().dataLinks;
}

const UString& MVSuiteFolder() {
    return folders().suite;
}

void resetPathsForTests() {
    folders() = Folders{};
}

void MVInitPaths() {
    // The current directory, as a full path in the letter case on disk, is the program folder: the program key
    // and with it every setting belong to the folder the program was started in.
    const UString current = platform::fileSystem().currentDirectory();
    if (current.empty()) throw platform::Error(u"Unable to get Current path");
    folders().program = current;
    MVInitProgramKey();
    folders().dataLinks = dataLinksFolder();

    MVConnectionString().clear();
    MVDataProviderFile() = recordDataProviderFile();
    if (dataProviderFileExists(MVDataProviderFile())) {
        MVConnectionString() = providerConnectionString(MVDataProviderFile());
    }

    folders().suite = suiteFolder();
    resetProgressAppLocation();
}

}  // namespace toolbox
