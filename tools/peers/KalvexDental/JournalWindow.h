// The stand-in's one window: a journal view of the dental practice system. What the floater reads of it are the
// window's title and the texts of its "Static" children; those children sit at two depths (on the window and on
// a panel inside it), and an "Edit" and a "Button" after them hold a different personal identity number that a
// reader of non-static windows would wrongly pick up.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "tools/peers/KalvexDental/CommandFile.h"
#include "tools/peers/KalvexDental/PatientCommand.h"
#include "tools/peers/PeerSupport.h"

namespace kalvexdental {

class JournalWindow {
public:
    // `commandFile` is empty when no command file is to be watched.
    JournalWindow(HINSTANCE instance, std::wstring title, std::wstring commandFile);
    JournalWindow(const JournalWindow&) = delete;
    JournalWindow& operator=(const JournalWindow&) = delete;

    // Registers the window classes and creates the window with its children; false when the system refused.
    bool create(int showCommand);

    // Shows, clears or closes; a blank command brings the window to the front instead.
    void apply(const Command& command);

    HWND handle() const { return window_; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK panelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createChildren();
    HWND child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width,
               int height, int id = 0, HFONT font = nullptr);
    void showPatient(const std::wstring& number, const std::wstring& name);
    void showNoPatient();
    void onCommand(WORD id, WORD notification);
    void checkCommandFile();
    void setStatus(const wchar_t* text);

    HINSTANCE instance_;
    std::wstring title_;
    std::unique_ptr<CommandFile> commandFile_;
    peers::Font patientFont_;
    HWND window_ = nullptr;
    HWND patientText_ = nullptr;
    HWND clinicianText_ = nullptr;
    HWND lastVisitText_ = nullptr;
    HWND patientList_ = nullptr;
    HWND searchEdit_ = nullptr;
    HWND openButton_ = nullptr;
    HWND statusText_ = nullptr;
};

}  // namespace kalvexdental
