// Command lines handed to other programs. Windows gives a program its command line as one text, and the program
// takes it apart itself; the usual rules are those of CommandLineToArgvW (and of the C runtime's start-up):
// arguments are separated by blanks and tabs, double quotes group, \" is a literal quote, and backslashes are
// literal except in front of a quote, where each pair of them stands for one backslash.
#pragma once

#include "platform/Text.h"

namespace platform {

// `argument` written so that those rules read it back as exactly one argument, whatever it holds. An argument
// without blanks, tabs, line breaks or quotes comes back unchanged, so that plain ones stay as they always were;
// any other is put in double quotes, with each quote inside escaped and the backslashes in front of a quote (or of
// the closing quote) doubled.
UString commandLineArgument(UStringView argument);

}  // namespace platform
