// Listing the files under a folder, sub-folders included.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace toolbox {

using platform::UString;

// The full paths of the files under `folder` (with or without its trailing separator), walking its entries in the
// order the file system gives them and searching each sub-folder, depth first, when it is met. With an empty mask
// every file is listed. With a mask ("*.udl"), the files of a folder that match it are listed once, when the first
// file of that folder is met; every sub-folder is searched, also those the file system gives after that first file,
// so a listing never depends on where a folder happens to sort. A folder reached through a link (a symbolic link or
// a junction) is not searched: it may lead back into the tree, and then the same files would be listed over and
// over. A failure is shown with MVShowError
// ("Det gick inte att skanna efter filer!") and the list keeps what was found before it.
std::vector<UString> MVFindFiles(const UString& folder, const UString& mask);

}  // namespace toolbox
