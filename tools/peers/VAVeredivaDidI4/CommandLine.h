// The command line the progress link starts this program with: blank-separated KEY=value items, where a value
// in double quotes may hold blanks (CAPTION="Ansluter till databasen" STYLE="Windows" STATUS="..." VER=102
// CLIENTHWND=65562 CLIENTPROC=0).
#pragma once

#include <map>
#include <string>

namespace progressapp {

// The items by key. A quoted value ends at the first double quote that ends the line or is followed by blanks and
// the next KEY= item, so quotes inside a text survive. Text that is no KEY=value item is skipped.
std::map<std::wstring, std::wstring> parseCommandLine(const std::wstring& commandLine);

}  // namespace progressapp
