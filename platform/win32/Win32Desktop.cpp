#include "platform/win32/Win32Desktop.h"

#include <windows.h>

#include <exception>

#include "platform/win32/ShowCommands.h"
#include "platform/win32/WideText.h"

namespace platform {

using win32::fromWide;
using win32::showCommandValue;
using win32::wide;
using win32::wideBuffer;

namespace {

HWND hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// What EnumWindows/EnumChildWindows carry to the callback: the visitor and whatever it threw.
struct Enumeration {
    const WindowVisitor& visit;
    std::exception_ptr failure;
};

BOOL CALLBACK visitWindow(HWND window, LPARAM state) {
    auto& enumeration = *reinterpret_cast<Enumeration*>(state);
    try {
        return enumeration.visit(reinterpret_cast<WindowHandle>(window)) ? TRUE : FALSE;
    } catch (...) {
        enumeration.failure = std::current_exception();
        return FALSE;
    }
}

void rethrowFailure(const Enumeration& enumeration) {
    if (enumeration.failure) std::rethrow_exception(enumeration.failure);
}

// Runs one of the Get...Name/Text calls that fill a buffer of `bufferChars` characters and keeps what it
// copied.
template <class Call>
int readIntoBuffer(UString& text, int bufferChars, Call call) {
    auto buffer = wideBuffer(bufferChars);
    const int copied = bufferChars > 0 ? call(buffer.data(), bufferChars) : 0;
    text = fromWide(buffer.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return copied;
}

}  // namespace

MessageId Win32Desktop::registerWindowMessage(const UString& name) {
    return RegisterWindowMessageW(wide(name));
}

WindowHandle Win32Desktop::findWindow(const std::optional<UString>& className, const std::optional<UString>& title) {
    const HWND found = FindWindowW(className ? wide(*className) : nullptr, title ? wide(*title) : nullptr);
    return reinterpret_cast<WindowHandle>(found);
}

void Win32Desktop::enumTopLevelWindows(const WindowVisitor& visit) {
    Enumeration enumeration{visit, nullptr};
    EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&enumeration));
    rethrowFailure(enumeration);
}

void Win32Desktop::enumChildWindows(WindowHandle parent, const WindowVisitor& visit) {
    Enumeration enumeration{visit, nullptr};
    EnumChildWindows(hwnd(parent), visitWindow, reinterpret_cast<LPARAM>(&enumeration));
    rethrowFailure(enumeration);
}

int Win32Desktop::getClassName(WindowHandle window, UString& text, int bufferChars) {
    return readIntoBuffer(text, bufferChars,
                          [&](wchar_t* buffer, int chars) { return GetClassNameW(hwnd(window), buffer, chars); });
}

int Win32Desktop::getWindowText(WindowHandle window, UString& text, int bufferChars) {
    return readIntoBuffer(text, bufferChars,
                          [&](wchar_t* buffer, int chars) { return GetWindowTextW(hwnd(window), buffer, chars); });
}

bool Win32Desktop::isWindow(WindowHandle window) {
    return IsWindow(hwnd(window)) != FALSE;
}

bool Win32Desktop::isWindowVisible(WindowHandle window) {
    return IsWindowVisible(hwnd(window)) != FALSE;
}

bool Win32Desktop::isIconic(WindowHandle window) {
    return IsIconic(hwnd(window)) != FALSE;
}

bool Win32Desktop::showWindow(WindowHandle window, ShowCommand command) {
    return ShowWindow(hwnd(window), showCommandValue(command)) != FALSE;
}

bool Win32Desktop::bringWindowToTop(WindowHandle window) {
    return BringWindowToTop(hwnd(window)) != FALSE;
}

bool Win32Desktop::setForegroundWindow(WindowHandle window) {
    return SetForegroundWindow(hwnd(window)) != FALSE;
}

LResult Win32Desktop::sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return SendMessageW(hwnd(window), message, wParam, lParam);
}

std::optional<LResult> Win32Desktop::sendMessageTimeout(WindowHandle window, MessageId message, WParam wParam,
                                                        LParam lParam, unsigned timeoutMs) {
    // SMTO_NORMAL rather than SMTO_BLOCK: while it waits, this thread still handles what is sent to it, as during a
    // plain SendMessage, so a receiver that sends back to us before it answers cannot deadlock the two.
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(hwnd(window), message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG, timeoutMs,
                            &answer) == 0) {
        return std::nullopt;
    }
    return static_cast<LResult>(answer);
}

Atom Win32Desktop::globalAddAtom(const UString& name) {
    return GlobalAddAtomW(wide(name));
}

Atom Win32Desktop::globalDeleteAtom(Atom atom) {
    return GlobalDeleteAtom(atom);
}

int Win32Desktop::globalGetAtomName(Atom atom, UString& name, int bufferChars) {
    return readIntoBuffer(name, bufferChars, [&](wchar_t* buffer, int chars) {
        return static_cast<int>(GlobalGetAtomNameW(atom, buffer, chars));
    });
}

}  // namespace platform
