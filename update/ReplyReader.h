// Taking the update server's replies apart, one read at a time: wrapped replies are collected until their end
// marker, a program file is handed to the saving step, and version and error replies set the flags the waiting
// code watches.
#pragma once

#include <string>

namespace update {

class TfrmUpdateProgram;

// Handles the bytes of one read event of `form`'s socket.
void takeRead(TfrmUpdateProgram& form, std::string bytes);

}  // namespace update
