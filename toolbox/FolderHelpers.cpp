#include "toolbox/FolderHelpers.h"

#include "platform/Error.h"
#include "platform/Platform.h"

namespace toolbox {

platform::UString MVGetTempFolder() {
    platform::FileSystem& files = platform::fileSystem();
    std::optional<platform::UString> folder = files.tempPath();
    // An empty answer is no folder either: callers append file names to it and would write into the current
    // one.
    if (!folder || folder->empty()) throw platform::Error(u"Unable to generate temporary path");
    if (folder->back() != files.pathSeparator()) folder->push_back(files.pathSeparator());
    return *folder;
}

}  // namespace toolbox
