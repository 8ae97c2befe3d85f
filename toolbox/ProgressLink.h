// The link to the suite's progress application (VAVeredivaDidI4.exe, main window class "TProgressFormG4"):
// long operations show their caption and status in it. The link finds the program's file, starts it with a
// command line that carries the first texts, and afterwards drives its window with registered messages whose
// texts travel as global atoms. The progress application never answers back, and no failure of the link is
// ever shown to the user: a missing file, window or atom leaves the call without effect.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Desktop.h"
#include "platform/Text.h"

namespace toolbox {

using platform::UString;

// The progress application's registered message numbers; 0 until initProgressLink() has run (or when
// the system refused a number, in which case that message is never sent). Registered numbers fit 16 bits.
struct ProgressAppMessageIds {
    std::uint16_t MV_SET_ACTIVE_CAPTION = 0;
    std::uint16_t MV_SET_ACTIVE_TEMA = 0;
    std::uint16_t MV_SET_ACTIVE_STATUS = 0;
    std::uint16_t MV_INACTIVATE_PROGRESSAPP = 0;
    std::uint16_t MV_ACTIVATE_PROGRESSAPP = 0;
};
const ProgressAppMessageIds& progressAppMessages();

// Starts the link for a run of the toolbox (ToolboxScope calls it before anything else can use the link): registers
// the five messages by name and begins with nothing located and the newest version not yet asked for.
void initProgressLink();

// The program file and window class that bind the progress application.
inline constexpr platform::UStringView kProgressAppFileName = u"VAVeredivaDidI4.exe";
inline constexpr platform::UStringView kProgressAppWindowClass = u"TProgressFormG4";

// Shows the progress window with `caption` and `status`, starting the progress application when its window is not
// there. Only zero versus non-zero matters in `onlyIfLocated`: zero (the floater's start-up, once its record
// connection is set up) may locate the program file; any other value shows nothing until a call with zero has
// located it. Re-entrant calls (from handlers that run while this one waits) return at once.
void MVShowProgress(const UString& caption, const UString& status, int onlyIfLocated);

// How long after a start the link waits for the started program's window before it takes it that none comes.
constexpr std::uint64_t kProgressWindowAwaitedMs = 30'000;
// How often an owed request to step back looks for the window.
constexpr int kOwedHideIntervalMs = 250;

// Tells the progress window to step back. Returns its answer, 0 when there is no such window; callers ignore it.
// When there is no window yet but this run started the program less than kProgressWindowAwaitedMs ago, the
// request is owed: the hidden toolbox form's HideProgressAppTimer delivers it once the window is there, unless a
// show call comes first.
platform::LResult MVHideProgress();

// One look for the window an owed request to step back waits for (HideProgressAppTimer's tick): sends
// MV_INACTIVATE_PROGRESSAPP once the window is there, or gives up when the start is kProgressWindowAwaitedMs ago;
// either way the timer stops.
void deliverOwedHide();

// The update check of the progress application's file, which lives in the update layer above the toolbox and
// is installed there: it is given the candidate path (and may point it at the file it examined instead) and
// answers a result code of the update check, 3 meaning that the file at the path is usable. An empty function
// removes it; without one, the first look with the record connection open uses the file that is there.
using ProgressAppUpdateCheck = std::function<int(UString& path)>;
void setProgressAppUpdateCheck(ProgressAppUpdateCheck check);

// Forgets the located program file, so that the next show call with a zero `onlyIfLocated` locates it again.
void resetProgressAppLocation();

// What the link knows, for callers that report on it and for tests.
const UString& progressAppLocatedPath();
bool progressAppVersionAsked();

// The exact command line a start hands the progress application. `clientWindow` is this program's application
// window, by which the progress application tells its clients apart.
UString progressAppCommandLine(const UString& caption, const UString& style, const UString& status,
                               platform::WindowHandle clientWindow);

}  // namespace toolbox
