// A stand-in for the Tessel32 record system, for the demo and the end-to-end tests. It shows the windows by which
// the floater recognises Tessel32, logs "START <command line>" once they exist (so a test that sees that line can
// send at once), and logs and shows every SET_ACTIVE_PATIENT and SET_ACTIVE_FLIK it receives, answering each with
// 1. The log goes where KF_TESSEL_LOG says (see TesselLog.h). Closing either window ends it with exit code 0.
#include <windows.h>

#include <algorithm>
#include <string>

#include "tools/peers/tessel32/TesselLog.h"
#include "tools/peers/tessel32/TesselWindows.h"

namespace {

// The number after "PNR=" (in any case) in the first word that starts so; empty when there is none.
std::wstring startPnr(const std::wstring& commandLine) {
    static const std::wstring prefix = L"PNR=";
    std::size_t start = 0;
    while (start < commandLine.size()) {
        start = commandLine.find_first_not_of(L" \t", start);
        if (start == std::wstring::npos) break;
        const std::size_t end = std::min(commandLine.find_first_of(L" \t", start), commandLine.size());
        const std::wstring word = commandLine.substr(start, end - start);
        if (word.size() >= prefix.size() && _wcsnicmp(word.c_str(), prefix.c_str(), prefix.size()) == 0) {
            return word.substr(prefix.size());
        }
        start = end;
    }
    return {};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
    const std::wstring arguments = commandLine != nullptr ? commandLine : L"";
    const tessel32::TesselLog log;
    tessel32::TesselWindows windows(instance, log);
    if (!windows.create(startPnr(arguments), showCommand)) return 1;
    windows.record(L"START " + arguments);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
