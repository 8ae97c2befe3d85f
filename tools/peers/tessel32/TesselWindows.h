// The Tessel32 stand-in's windows, as the floater finds them: an application window of class "TApplication"
// titled "Tessel32" (zero-sized, like the platform's own, so it only stands for the program on the taskbar) and,
// owned by it, the patient dialog of class "TPagesDlg" that receives SET_ACTIVE_PATIENT and SET_ACTIVE_FLIK.
// Minimising the dialog minimises the application window, which hides the dialog; restoring the application
// window shows the dialog again. That is the behaviour the floater relies on when it restores Tessel32.
#pragma once

#include <windows.h>

#include <string>

#include "tools/peers/tessel32/TesselLog.h"

namespace tessel32 {

class TesselWindows {
public:
    TesselWindows(HINSTANCE instance, const TesselLog& log);
    TesselWindows(const TesselWindows&) = delete;
    TesselWindows& operator=(const TesselWindows&) = delete;

    // Registers the classes and the two messages and shows the windows; `startPnr` is the number from the
    // command line, empty when there was none. False when the system refused.
    bool create(const std::wstring& startPnr, int showCommand);

    // Writes `line` to the log and shows it in the dialog's list; a line that could not be logged says so there.
    void record(const std::wstring& line);

    HWND pagesWindow() const { return pages_; }

private:
    static LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pagesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleApplication(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handlePages(UINT message, WPARAM wParam, LPARAM lParam);
    bool handlePatientMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createDialogChildren(const std::wstring& startPnr);

    HINSTANCE instance_;
    const TesselLog& log_;
    UINT setActivePatient_ = 0;
    UINT setActiveFlik_ = 0;
    HWND application_ = nullptr;
    HWND pages_ = nullptr;
    HWND patientText_ = nullptr;
    HWND tabText_ = nullptr;
    HWND receivedList_ = nullptr;
    bool pagesHiddenByMinimise_ = false;
};

}  // namespace tessel32
