// What the dental stand-in is told to do: from its own command line, from a second start, or from the command
// file. All three share one syntax, so that a test can say the same thing in any of the three ways.
#pragma once

#include <string>
#include <vector>

namespace kalvexdental {

enum class CommandKind {
    Nothing,       // blank text: keep what is shown
    ShowPatient,   // "<number> [name...]"
    ClearPatient,  // "--none"
    Quit,          // "--quit"
    Invalid,       // any other text that begins with "--"
};

struct Command {
    CommandKind kind = CommandKind::Nothing;
    std::wstring number;  // the first word, shown exactly as given: tests put malformed numbers here on purpose
    std::wstring name;    // the words after it, possibly none
};

Command parseCommand(const std::wstring& text);

// Options that only make sense for the process that opens the window; every other argument is command text.
struct StartOptions {
    bool anotherWindow = false;  // "--another": open a window even when one runs already
    std::wstring title;          // "--title=<text>": a window title other than the journal's usual one
    std::wstring commandText;    // the remaining arguments joined by single blanks
};

StartOptions parseStartArguments(const std::vector<std::wstring>& arguments);

}  // namespace kalvexdental
