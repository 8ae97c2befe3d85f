#include "tools/peers/KalvexDental/JournalWindow.h"

#include <utility>

#include "tools/peers/KalvexDental/DemoPatients.h"
#include "tools/peers/KalvexDental/Handover.h"

namespace kalvexdental {

namespace {

constexpr wchar_t kPanelClass[] = L"KalvexDentalPanel";
constexpr UINT_PTR kCommandFileTimer = 1;
constexpr UINT kCommandFilePeriodMs = 200;

enum ControlId : int { kPatientListId = 101, kSearchEditId, kOpenButtonId };

// A number no demo patient has: the decoy in the search field and on its button.
constexpr wchar_t kDecoyNumber[] = L"19121212-1212";
constexpr wchar_t kHint[] = L"Klicka på en patient i listan för att byta patient.";

std::wstring textOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// Another process reads a window's text from the system's copy of it (GetWindowText does not ask the window), and
// an edit control keeps its text to itself, so under Wine that copy stays empty. Setting it too makes the search
// field's number visible to a reader outside, which is what the decoy is for.
void publishEditText(HWND edit) {
    DefWindowProcW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(textOf(edit).c_str()));
}

std::wstring listEntry(const DemoPatient& patient) {
    return std::wstring(patient.number) + L"   " + patient.name;
}

}  // namespace

JournalWindow::JournalWindow(HINSTANCE instance, std::wstring title, std::wstring commandFile)
    : instance_(instance),
      title_(std::move(title)),
      commandFile_(commandFile.empty() ? nullptr : std::make_unique<CommandFile>(std::move(commandFile))),
      patientFont_(CreateFontW(-15, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma")) {}

bool JournalWindow::create(int showCommand) {
    WNDCLASSW journalClass{};
    journalClass.lpfnWndProc = windowProcedure;
    journalClass.hInstance = instance_;
    journalClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    journalClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    journalClass.lpszClassName = kJournalWindowClass;
    WNDCLASSW panelClass = journalClass;
    panelClass.lpfnWndProc = panelProcedure;
    panelClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    panelClass.lpszClassName = kPanelClass;
    if (RegisterClassW(&journalClass) == 0 || RegisterClassW(&panelClass) == 0) return false;

    const DWORD style = WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX;
    RECT bounds{0, 0, 680, 330};
    AdjustWindowRect(&bounds, style, FALSE);
    window_ = CreateWindowExW(0, kJournalWindowClass, title_.c_str(), style, 60, 60, bounds.right - bounds.left,
                              bounds.bottom - bounds.top, nullptr, nullptr, instance_, this);
    if (window_ == nullptr) return false;
    createChildren();
    if (commandFile_) SetTimer(window_, kCommandFileTimer, kCommandFilePeriodMs, nullptr);
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    return true;
}

HWND JournalWindow::child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                          int width, int height, int id, HFONT font) {
    // A bordered control gets the sunken edge that edits and lists have on the real system.
    const DWORD exStyle = (style & WS_BORDER) != 0 ? WS_EX_CLIENTEDGE : 0;
    HWND control =
        CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | (style & ~WS_BORDER), x, y, width, height,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    peers::useFont(control, font);
    return control;
}

// Child windows are enumerated in the order they were created, each followed by its own children; the decoy
// search field and button are made last so that they come after the patient's static text.
void JournalWindow::createChildren() {
    child(window_, L"Static", L"Klinik: Tandvården Demo, behandlingsrum 2", SS_LEFT, 16, 12, 648, 20);
    child(window_, L"Static", L"Dagens patienter", SS_LEFT, 16, 44, 250, 18);
    patientList_ = child(window_, L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 16, 64, 250, 216,
                         kPatientListId);
    for (const DemoPatient& patient : demoPatients()) {
        SendMessageW(patientList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(listEntry(patient).c_str()));
    }

    HWND panel = CreateWindowExW(WS_EX_CLIENTEDGE, kPanelClass, L"", WS_CHILD | WS_VISIBLE, 284, 44, 380, 150, window_,
                                 nullptr, instance_, nullptr);
    patientText_ = child(panel, L"Static", L"", SS_LEFT, 14, 14, 350, 22, 0, patientFont_.get());
    clinicianText_ = child(panel, L"Static", L"", SS_LEFT, 14, 52, 350, 20);
    lastVisitText_ = child(panel, L"Static", L"", SS_LEFT, 14, 76, 350, 20);
    child(panel, L"Static", L"Journalstatus: signerad", SS_LEFT, 14, 100, 350, 20);

    child(window_, L"Static", L"Sök personnr:", SS_LEFT, 284, 212, 96, 20);
    searchEdit_ = child(window_, L"Edit", kDecoyNumber, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 384, 208, 120, 24,
                        kSearchEditId);
    publishEditText(searchEdit_);
    openButton_ = child(window_, L"Button", (std::wstring(L"Öppna ") + kDecoyNumber).c_str(),
                        BS_PUSHBUTTON | WS_TABSTOP, 512, 206, 152, 28, kOpenButtonId);
    statusText_ = child(window_, L"Static", kHint, SS_LEFT, 16, 298, 648, 20);
    showNoPatient();
}

void JournalWindow::showPatient(const std::wstring& number, const std::wstring& name) {
    const DemoPatient* demo = findDemoPatient(number);
    const std::wstring shownName = !name.empty() ? name : demo != nullptr ? std::wstring(demo->name) : L"";
    const std::wstring patient = L"Patient: " + number + (shownName.empty() ? L"" : L" " + shownName);
    SetWindowTextW(patientText_, patient.c_str());
    SetWindowTextW(clinicianText_, (std::wstring(L"Behandlare: ") + (demo ? demo->clinician : L"Dr Ek")).c_str());
    SetWindowTextW(lastVisitText_, (std::wstring(L"Senaste besök: ") + (demo ? demo->lastVisit : L"–")).c_str());

    int selection = -1;
    for (std::size_t i = 0; i < demoPatients().size(); ++i) {
        if (&demoPatients()[i] == demo) selection = static_cast<int>(i);
    }
    SendMessageW(patientList_, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void JournalWindow::showNoPatient() {
    SetWindowTextW(patientText_, L"Ingen patient vald");
    SetWindowTextW(clinicianText_, L"Behandlare: –");
    SetWindowTextW(lastVisitText_, L"Senaste besök: –");
    SendMessageW(patientList_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void JournalWindow::setStatus(const wchar_t* text) {
    SetWindowTextW(statusText_, text);
}

void JournalWindow::apply(const Command& command) {
    switch (command.kind) {
        case CommandKind::ShowPatient:
            showPatient(command.number, command.name);
            setStatus(kHint);
            break;
        case CommandKind::ClearPatient:
            showNoPatient();
            setStatus(kHint);
            break;
        case CommandKind::Quit:
            // Posted, so that a second start that asked for it gets its answer before the window goes.
            PostMessageW(window_, WM_CLOSE, 0, 0);
            break;
        case CommandKind::Invalid:
            setStatus(L"Okänt kommando: ange ett personnummer, --none eller --quit.");
            break;
        case CommandKind::Nothing:
            if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
            SetForegroundWindow(window_);
            break;
    }
}

void JournalWindow::onCommand(WORD id, WORD notification) {
    if (id == kPatientListId && notification == LBN_SELCHANGE) {
        const LRESULT index = SendMessageW(patientList_, LB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < demoPatients().size()) {
            const DemoPatient& patient = demoPatients()[static_cast<std::size_t>(index)];
            showPatient(patient.number, patient.name);
        }
    } else if (id == kSearchEditId && notification == EN_SETFOCUS) {
        // Whoever clicks into the search field means to type a new number, not to add to the old one.
        PostMessageW(searchEdit_, EM_SETSEL, 0, -1);
    } else if (id == kSearchEditId && notification == EN_CHANGE) {
        publishEditText(searchEdit_);
        SetWindowTextW(openButton_, (L"Öppna " + textOf(searchEdit_)).c_str());
    } else if (id == kOpenButtonId && notification == BN_CLICKED) {
        const Command command = parseCommand(textOf(searchEdit_));
        if (command.kind == CommandKind::ShowPatient) apply(command);
    }
}

void JournalWindow::checkCommandFile() {
    // A blank first line is how a file looks halfway through being rewritten, so it changes nothing.
    if (const auto line = commandFile_->changedFirstLine()) apply(parseCommand(*line));
}

LRESULT JournalWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COPYDATA: {
            const auto text = handedOverText(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            if (!text) return FALSE;
            const Command command = parseCommand(*text);
            apply(command);
            return command.kind != CommandKind::Invalid;
        }
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kCommandFileTimer && commandFile_) checkCommandFile();
            return 0;
        case WM_DESTROY:
            KillTimer(window_, kCommandFileTimer);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK JournalWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<JournalWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<JournalWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// The panel is a white card: its static texts are painted on its own background rather than the dialog grey.
LRESULT CALLBACK JournalWindow::panelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kalvexdental
