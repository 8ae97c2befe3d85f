// A stand-in for the suite's progress application, for the demo and the end-to-end tests. It shows a small window
// of class "TProgressFormG4" with the caption as its title and the status as a static text, takes its first texts
// from its command line, follows the five registered messages of the progress link, and logs every event (see
// EventLog.h). It answers 1 to each of the five messages.
//
// Once a client has told it to step back, only a client's activate shows the window again; the showing at its
// start does not. KF_PROGRESS_WINDOW_DELAY_MS makes it wait that many milliseconds before it makes its window, as
// a slow start on a busy computer would.
#include <windows.h>

#include <cwchar>
#include <map>
#include <string>

#include "tools/peers/VAVeredivaDidI4/CommandLine.h"
#include "tools/peers/VAVeredivaDidI4/EventLog.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TProgressFormG4";

struct MessageIds {
    UINT caption = RegisterWindowMessageW(L"MV_SET_ACTIVE_CAPTION");
    UINT tema = RegisterWindowMessageW(L"MV_SET_ACTIVE_TEMA");
    UINT status = RegisterWindowMessageW(L"MV_SET_ACTIVE_STATUS");
    UINT inactivate = RegisterWindowMessageW(L"MV_INACTIVATE_PROGRESSAPP");
    UINT activate = RegisterWindowMessageW(L"MV_ACTIVATE_PROGRESSAPP");
};

struct ProgressApp {
    progressapp::EventLog log;
    MessageIds ids;
    HWND window = nullptr;
    HWND statusText = nullptr;
    std::wstring style;        // the client's visual style; this stand-in only keeps it
    bool steppedBack = false;  // since the last activate, a client asked it to step back
};

// The text of the atom in lParam, read while the message is handled: the sender deletes it once we return.
std::wstring atomText(LPARAM lParam) {
    wchar_t name[256] = {};
    const UINT length = lParam != 0 ? GlobalGetAtomNameW(static_cast<ATOM>(lParam), name, 256) : 0;
    return length > 0 ? std::wstring(name, length) : L"<no atom>";
}

bool handleLinkMessage(ProgressApp& app, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0) return false;  // a name the system refused to register
    const MessageIds& ids = app.ids;
    if (message == ids.tema) {
        app.style = atomText(lParam);
        app.log.write(L"MV_SET_ACTIVE_TEMA " + app.style);
    } else if (message == ids.caption) {
        const std::wstring caption = atomText(lParam);
        app.log.write(L"MV_SET_ACTIVE_CAPTION " + caption);
        SetWindowTextW(app.window, caption.c_str());
    } else if (message == ids.status) {
        const std::wstring status = atomText(lParam);
        app.log.write(L"MV_SET_ACTIVE_STATUS " + status);
        SetWindowTextW(app.statusText, status.c_str());
    } else if (message == ids.activate) {
        app.log.write(L"MV_ACTIVATE_PROGRESSAPP " + std::to_wstring(wParam));
        app.steppedBack = false;
        ShowWindow(app.window, SW_SHOWNOACTIVATE);
    } else if (message == ids.inactivate) {
        app.log.write(L"MV_INACTIVATE_PROGRESSAPP " + std::to_wstring(wParam));
        app.steppedBack = true;
        ShowWindow(app.window, SW_HIDE);
    } else {
        return false;
    }
    return true;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* app = reinterpret_cast<ProgressApp*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (app != nullptr && handleLinkMessage(*app, message, wParam, lParam)) return 1;
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring itemOf(const std::map<std::wstring, std::wstring>& items, const wchar_t* key) {
    const auto found = items.find(key);
    return found != items.end() ? found->second : std::wstring();
}

// The delay before the window is made, from KF_PROGRESS_WINDOW_DELAY_MS; 0 when it is unset or no number.
DWORD windowDelayMs() {
    wchar_t text[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"KF_PROGRESS_WINDOW_DELAY_MS", text, 16);
    if (length == 0 || length >= 16) return 0;
    wchar_t* end = nullptr;
    const unsigned long ms = std::wcstoul(text, &end, 10);
    return *end == L'\0' ? static_cast<DWORD>(ms) : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
    ProgressApp app;
    const std::wstring arguments = commandLine != nullptr ? commandLine : L"";
    app.log.write(L"COMMANDLINE " + arguments);
    const std::map<std::wstring, std::wstring> items = progressapp::parseCommandLine(arguments);
    app.style = itemOf(items, L"STYLE");

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassW(&windowClass) == 0) return 1;

    if (const DWORD delay = windowDelayMs(); delay > 0) Sleep(delay);
    app.window =
        CreateWindowExW(0, kWindowClass, itemOf(items, L"CAPTION").c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                        CW_USEDEFAULT, CW_USEDEFAULT, 420, 110, nullptr, nullptr, instance, &app);
    if (app.window == nullptr) return 1;
    app.statusText = CreateWindowExW(0, L"STATIC", itemOf(items, L"STATUS").c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT,
                                     16, 20, 380, 40, app.window, nullptr, instance, nullptr);
    SendMessageW(app.statusText, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    app.log.write(L"WINDOW");
    // A client that found the window the moment it was made may already have told it to step back, also while it
    // is being shown (the system lets other programs' messages in while it activates a window): that request
    // stands.
    if (!app.steppedBack) ShowWindow(app.window, showCommand);
    if (app.steppedBack) ShowWindow(app.window, SW_HIDE);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
