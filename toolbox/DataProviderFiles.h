// DataProvider files: OLE DB data-link files (".udl") whose one line "Provider=..." in the section "oledb" is a
// database's whole connection string. A setting names such a file by a full path or by a bare name that is looked
// for in the data-links folder.
#pragma once

#include "platform/Text.h"

namespace toolbox {

using platform::UString;

// "Provider=" followed by the file's provider line, read with MVReadIniString (at most 255 characters); just
// "Provider=" when the file is missing or has no such line. A relative name counts from the current directory.
UString providerConnectionString(const UString& dataProviderFile);

// The file a setting names: the setting itself when a file of that name exists (a relative name counting from the
// current directory), otherwise the data-links folder followed by the setting.
UString dataProviderFileOf(const UString& setting);

// Whether a file of that name exists (a relative name counting from the current directory).
bool dataProviderFileExists(const UString& path);

// The file-name part of a path: what follows the last path separator or drive colon.
UString fileNamePart(const UString& path);

}  // namespace toolbox
