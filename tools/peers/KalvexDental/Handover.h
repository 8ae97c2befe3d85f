// How a second start of the stand-in reaches the one that runs: it finds the journal window by its class and
// hands its command text over in WM_COPYDATA, which copies the text into the receiving process for us.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kalvexdental {

// The journal window's class: what a second start looks for.
inline constexpr wchar_t kJournalWindowClass[] = L"KalvexDentalJournal";

// Sends `text` to the running journal window and waits until it has been handled; false when the window did not
// take it (it refused it, hung, or went away meanwhile).
bool handOver(HWND journalWindow, const std::wstring& text);

// The text carried by a WM_COPYDATA of ours; nothing when the data is not ours or is malformed.
std::optional<std::wstring> handedOverText(const COPYDATASTRUCT& data);

}  // namespace kalvexdental
