#include "tools/peers/VAVeredivaDidI4/CommandLine.h"

namespace progressapp {

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// Whether a quote at `at` closes its value: the line ends after it, or blanks and the next KEY= item follow.
bool closesValue(const std::wstring& line, std::size_t at) {
    std::size_t next = at + 1;
    if (next == line.size()) return true;
    if (!isBlank(line[next])) return false;
    while (next < line.size() && isBlank(line[next])) ++next;
    const std::size_t keyStart = next;
    while (next < line.size() && !isBlank(line[next]) && line[next] != L'=' && line[next] != L'"') ++next;
    return next > keyStart && next < line.size() && line[next] == L'=';
}

}  // namespace

std::map<std::wstring, std::wstring> parseCommandLine(const std::wstring& commandLine) {
    std::map<std::wstring, std::wstring> items;
    std::size_t at = 0;
    const std::size_t end = commandLine.size();
    while (at < end) {
        while (at < end && isBlank(commandLine[at])) ++at;
        const std::size_t keyStart = at;
        while (at < end && !isBlank(commandLine[at]) && commandLine[at] != L'=') ++at;
        if (at >= end || commandLine[at] != L'=') continue;  // a word without a value: not ours
        const std::wstring key = commandLine.substr(keyStart, at - keyStart);
        ++at;
        std::wstring value;
        if (at < end && commandLine[at] == L'"') {
            const std::size_t valueStart = ++at;
            while (at < end && !(commandLine[at] == L'"' && closesValue(commandLine, at))) ++at;
            value = commandLine.substr(valueStart, at - valueStart);
            if (at < end) ++at;  // the closing quote
        } else {
            const std::size_t valueStart = at;
            while (at < end && !isBlank(commandLine[at])) ++at;
            value = commandLine.substr(valueStart, at - valueStart);
        }
        items[key] = value;
    }
    return items;
}

}  // namespace progressapp
