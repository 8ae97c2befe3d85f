#include "toolbox/FileListing.h"

#include <stdexcept>

#include "platform/Platform.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"

namespace toolbox {

namespace {

void search(const UString& folder, const UString& mask, std::vector<UString>& found) {
    platform::FileSystem& files = platform::fileSystem();
    const UString separator(1, files.pathSeparator());
    bool maskedFilesListed = false;
    for (const platform::FolderEntry& entry : files.listFolder(folder, u"*")) {
        const UString path = folder + separator + entry.name;
        if (entry.isFolder) {
            // A linked folder may lead back up the tree; searching it could list the same files again and again.
            if (!entry.isLink) search(path, mask, found);
        } else if (mask.empty()) {
            found.push_back(path);
        } else if (!maskedFilesListed) {
            maskedFilesListed = true;
            for (const platform::FolderEntry& match : files.listFolder(folder, mask)) {
                if (!match.isFolder) found.push_back(folder + separator + match.name);
            }
        }
    }
}

}  // namespace

std::vector<UString> MVFindFiles(const UString& folder, const UString& mask) {
    UString start = folder;
    const char16_t separator = platform::fileSystem().pathSeparator();
    if (!start.empty() && (start.back() == separator || start.back() == u'\\')) start.pop_back();
    std::vector<UString> found;
    try {
        search(start, mask, found);
    } catch (const std::runtime_error& error) {
        MVShowError(u"Det gick inte att skanna efter filer!\r\r" + errorText(error));
    }
    return found;
}

}  // namespace toolbox
