#include "tools/peers/tessel32/TesselWindows.h"

#include "tools/peers/PeerSupport.h"

namespace tessel32 {

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr wchar_t kPagesClass[] = L"TPagesDlg";

// Names of the tabs the floater opens; other numbers are shown as numbers only.
std::wstring tabDescription(LPARAM tab) {
    const wchar_t* name = tab == 0   ? L" (Registreringar)"
                          : tab == 2 ? L" (Dag S)"
                          : tab == 5 ? L" (Dag K)"
                          : tab == 6 ? L" (Brev)"
                          : tab == 7 ? L" (Bilder)"
                                     : L"";
    return std::to_wstring(tab) + name;
}

// wParam carries PATIENTNR, which may be -1 or 0; it is shown as the signed number the sender meant.
std::wstring signedText(WPARAM value) {
    return std::to_wstring(static_cast<LONG_PTR>(value));
}

template <typename Handler>
LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Handler handler) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<TesselWindows*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? handler(*self) : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TesselWindows::TesselWindows(HINSTANCE instance, const TesselLog& log) : instance_(instance), log_(log) {}

bool TesselWindows::create(const std::wstring& startPnr, int showCommand) {
    setActivePatient_ = RegisterWindowMessageW(L"SET_ACTIVE_PATIENT");
    setActiveFlik_ = RegisterWindowMessageW(L"SET_ACTIVE_FLIK");
    if (setActivePatient_ == 0 || setActiveFlik_ == 0) return false;

    WNDCLASSW applicationClass{};
    applicationClass.lpfnWndProc = applicationProcedure;
    applicationClass.hInstance = instance_;
    applicationClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    applicationClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    applicationClass.lpszClassName = kApplicationClass;
    WNDCLASSW pagesClass = applicationClass;
    pagesClass.lpfnWndProc = pagesProcedure;
    pagesClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    pagesClass.lpszClassName = kPagesClass;
    if (RegisterClassW(&applicationClass) == 0 || RegisterClassW(&pagesClass) == 0) return false;

    application_ = CreateWindowExW(
        0, kApplicationClass, L"Tessel32", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance_, this);
    if (application_ == nullptr) return false;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT bounds{0, 0, 460, 300};
    AdjustWindowRect(&bounds, style, FALSE);
    pages_ = CreateWindowExW(0, kPagesClass, L"Tessel32 - Patient", style, 420, 420, bounds.right - bounds.left,
                             bounds.bottom - bounds.top, application_, nullptr, instance_, this);
    if (pages_ == nullptr) return false;
    createDialogChildren(startPnr);

    ShowWindow(application_, SW_SHOWNOACTIVATE);
    ShowWindow(pages_, showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ? SW_SHOWNORMAL : showCommand);
    return true;
}

void TesselWindows::createDialogChildren(const std::wstring& startPnr) {
    const auto add = [this](const wchar_t* className, const std::wstring& text, DWORD style, int y, int height) {
        HWND control = CreateWindowExW((style & WS_BORDER) != 0 ? WS_EX_CLIENTEDGE : 0, className, text.c_str(),
                                       WS_CHILD | WS_VISIBLE | (style & ~WS_BORDER), 12, y, 436, height, pages_,
                                       nullptr, instance_, nullptr);
        peers::useFont(control);
        return control;
    };
    add(L"Static", L"Personnr vid start: " + (startPnr.empty() ? std::wstring(L"–") : startPnr), SS_LEFT, 12, 20);
    patientText_ = add(L"Static", L"Aktiv patient (PATIENTNR): –", SS_LEFT, 36, 20);
    tabText_ = add(L"Static", L"Aktiv flik: –", SS_LEFT, 60, 20);
    add(L"Static", L"Mottagna meddelanden:", SS_LEFT, 92, 20);
    receivedList_ = add(L"ListBox", L"", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 112, 176);
}

void TesselWindows::record(const std::wstring& line) {
    const bool logged = log_.append(line);
    const std::wstring shown = logged ? line : line + L"   (kunde inte skrivas till " + log_.path() + L")";
    const LRESULT index = SendMessageW(receivedList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    if (index >= 0) SendMessageW(receivedList_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

bool TesselWindows::handlePatientMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == setActivePatient_) {
        record(L"SET_ACTIVE_PATIENT wParam=" + signedText(wParam) + L" lParam=" + std::to_wstring(lParam));
        SetWindowTextW(patientText_, (L"Aktiv patient (PATIENTNR): " + signedText(wParam)).c_str());
        return true;
    }
    if (message == setActiveFlik_) {
        record(L"SET_ACTIVE_FLIK wParam=" + signedText(wParam) + L" lParam=" + std::to_wstring(lParam));
        SetWindowTextW(patientText_, (L"Aktiv patient (PATIENTNR): " + signedText(wParam)).c_str());
        SetWindowTextW(tabText_, (L"Aktiv flik: " + tabDescription(lParam)).c_str());
        return true;
    }
    return false;
}

LRESULT TesselWindows::handleApplication(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                if (IsWindowVisible(pages_)) {
                    ShowWindow(pages_, SW_HIDE);
                    pagesHiddenByMinimise_ = true;
                }
            } else if (pagesHiddenByMinimise_) {
                pagesHiddenByMinimise_ = false;
                ShowWindow(pages_, SW_SHOW);
                SetForegroundWindow(pages_);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(application_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(application_, message, wParam, lParam);
    }
}

LRESULT TesselWindows::handlePages(UINT message, WPARAM wParam, LPARAM lParam) {
    if (handlePatientMessage(message, wParam, lParam)) return 1;
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                ShowWindow(application_, SW_MINIMIZE);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Closing the dialog ends the program; destroying the owner takes the dialog with it.
            DestroyWindow(application_);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(pages_, message, wParam, lParam);
}

LRESULT CALLBACK TesselWindows::applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatch(window, message, wParam, lParam, [&](TesselWindows& self) {
        if (self.application_ == nullptr) self.application_ = window;
        return self.handleApplication(message, wParam, lParam);
    });
}

LRESULT CALLBACK TesselWindows::pagesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatch(window, message, wParam, lParam, [&](TesselWindows& self) {
        if (self.pages_ == nullptr) self.pages_ = window;
        return self.handlePages(message, wParam, lParam);
    });
}

}  // namespace tessel32
