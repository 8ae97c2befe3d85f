// The three requests of the update protocol, as they go on the wire: Windows-1252, fields separated by ":", the
// closing tag ending the request (no line end, no length). Each names the client's computer (in a remote session
// the client device) and the product number, which this program always gives as 0.
#pragma once

#include <string>

#include "platform/Text.h"

namespace update {

using platform::UString;

std::string serverVersionRequest();
// `fileName` is a bare file name, without a folder.
std::string newVersionRequest(const UString& fileName);
std::string newClientRequest(const UString& fileName);

}  // namespace update
