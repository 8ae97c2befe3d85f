// Finding the dental practice system's window and reading a personal identity number from its static texts. The
// only link to that system is what the desktop shows of it.
#pragma once

#include "platform/Desktop.h"
#include "platform/Text.h"

namespace app {

using platform::UString;

namespace settings {
inline const UString kKalvexWindowTitle = u"KalvexWindowTitle";
// Followed by 1, 2, 3, …; the list ends at the first number without a value.
inline const UString kKalvexWindowTitles = u"KalvexWindowTitles";
}  // namespace settings

// The last visible top-level window, in the desktop's order (topmost first), whose title (read to 127 characters)
// contains `title` without regard to case; 0 when there is none. An empty `title` matches nothing.
platform::WindowHandle FindWindowByTitle(const UString& title);

// The dental system's window: a title containing "Kalvex Dental", else the setting KalvexWindowTitle (default
// "Kalvex"), else KalvexWindowTitles1, 2, … in order until a window is found or a number has no value.
platform::WindowHandle FindKalvexWindow();

// Every character a digit or "-", where the character at position length minus 3 (counted from 1) may be "A".
bool IsPersonnrText(const UString& text);
// Characters 1-4, 5-6 and 7-8 read as year, month and day form a calendar date (year 1 to 9999).
bool IsDateText(const UString& text);
// Begins with "07" and has "9000" as characters 5 to 8.
bool IsReserveNumber(const UString& text);

// The leftmost valid 13-character number in one text as read from a window (the caller cuts it to 127
// characters); empty when there is none.
UString FindPersonnrInText(const UString& text);

// Scans every child window of `window` at every depth whose class name contains "STATIC" in any case; the last
// child holding a valid number wins. Empty when none does.
UString FindPersonnrInWindow(platform::WindowHandle window);

}  // namespace app
