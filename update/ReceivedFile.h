// Saving a program file the update server sent: deciphered, checked, staged in the suite folder and, when it is a
// newer copy of the running program, started in its place.
#pragma once

#include <string>

namespace update {

// Handles the enciphered bytes of a received file for the current check's target. Returns 1 when the staged copy
// of the running program has been started, 3 when the file is staged, and 2 when it could not be used (not
// deciphered, not a Windows program of this machine's kind, not the version the server announced, or not saved
// in the suite folder); the reason for a 2 has been shown, and the file in the suite folder is unchanged.
int saveReceivedFile(const std::string& enciphered);

}  // namespace update
