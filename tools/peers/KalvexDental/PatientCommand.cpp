#include "tools/peers/KalvexDental/PatientCommand.h"

namespace kalvexdental {

namespace {

bool isBlank(wchar_t c) {
    return c <= L' ';
}

std::wstring trimmed(const std::wstring& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

Command parseCommand(const std::wstring& text) {
    const std::wstring command = trimmed(text);
    if (command.empty()) return {};
    if (command == L"--none") return {CommandKind::ClearPatient, {}, {}};
    if (command == L"--quit") return {CommandKind::Quit, {}, {}};
    if (command.starts_with(L"--")) return {CommandKind::Invalid, {}, {}};

    std::size_t end = 0;
    while (end < command.size() && !isBlank(command[end])) ++end;
    return {CommandKind::ShowPatient, command.substr(0, end), trimmed(command.substr(end))};
}

StartOptions parseStartArguments(const std::vector<std::wstring>& arguments) {
    static const std::wstring titleOption = L"--title=";
    StartOptions options;
    for (const std::wstring& argument : arguments) {
        if (argument == L"--another") {
            options.anotherWindow = true;
        } else if (argument.starts_with(titleOption)) {
            options.title = argument.substr(titleOption.size());
        } else {
            if (!options.commandText.empty()) options.commandText += L' ';
            options.commandText += argument;
        }
    }
    return options;
}

}  // namespace kalvexdental
