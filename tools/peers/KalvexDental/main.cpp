// A stand-in for the dental practice system, for the demo and the end-to-end tests: one journal window titled
// "Kalvex Dental - Journal" whose static texts show the current patient. The patient is set by the command line,
// by a second start (which hands its command over to the running window and ends), by the command file that
// KF_DENTAL_COMMAND_FILE names, or by a click in the window's patient list. tools/peers/README.md shows how.
//
// Exit codes: 0 normally and after a hand-over; 1 when the window cannot be made or the running window did not
// take the hand-over; 2 for an unknown "--" option.
#include <windows.h>

#include <cstdio>

#include "tools/peers/KalvexDental/Handover.h"
#include "tools/peers/KalvexDental/JournalWindow.h"
#include "tools/peers/KalvexDental/PatientCommand.h"
#include "tools/peers/PeerSupport.h"

namespace {

constexpr wchar_t kDefaultTitle[] = L"Kalvex Dental - Journal";

int runMessageLoop(HWND dialogWindow) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Lets Tab move between the list, the search field and its button.
        if (IsDialogMessageW(dialogWindow, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    using namespace kalvexdental;
    const StartOptions options = parseStartArguments(peers::commandLineArguments());
    const Command command = parseCommand(options.commandText);
    if (command.kind == CommandKind::Invalid) {
        std::fwprintf(stderr, L"KalvexDental: unknown option in \"%ls\"\n", options.commandText.c_str());
        return 2;
    }

    if (!options.anotherWindow) {
        if (HWND running = FindWindowW(kJournalWindowClass, nullptr)) {
            return handOver(running, options.commandText) ? 0 : 1;
        }
    }
    if (command.kind == CommandKind::Quit) return 0;  // nothing runs that could be closed

    JournalWindow journal(instance, options.title.empty() ? kDefaultTitle : options.title,
                          peers::environmentVariable(L"KF_DENTAL_COMMAND_FILE"));
    if (!journal.create(showCommand)) return 1;
    if (command.kind == CommandKind::ShowPatient) journal.apply(command);
    return runMessageLoop(journal.handle());
}
