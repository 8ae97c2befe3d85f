// The desktop through the Win32 window, message and atom calls. A WindowHandle is the HWND's value.
#pragma once

#include "platform/Desktop.h"

namespace platform {

class Win32Desktop : public Desktop {
public:
    MessageId registerWindowMessage(const UString& name) override;
    WindowHandle findWindow(const std::optional<UString>& className, const std::optional<UString>& title) override;
    // A visitor that throws stops the enumeration; the exception reaches the caller once the system call
    // returned, because it cannot unwind through the system's own frames.
    void enumTopLevelWindows(const WindowVisitor& visit) override;
    void enumChildWindows(WindowHandle parent, const WindowVisitor& visit) override;
    int getClassName(WindowHandle window, UString& text, int bufferChars) override;
    int getWindowText(WindowHandle window, UString& text, int bufferChars) override;
    bool isWindow(WindowHandle window) override;
    bool isWindowVisible(WindowHandle window) override;
    bool isIconic(WindowHandle window) override;
    // As ShowWindow answers: true when the window was visible before the call.
    bool showWindow(WindowHandle window, ShowCommand command) override;
    bool bringWindowToTop(WindowHandle window) override;
    bool setForegroundWindow(WindowHandle window) override;
    LResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    std::optional<LResult> sendMessageTimeout(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                                              unsigned timeoutMs) override;
    Atom globalAddAtom(const UString& name) override;
    Atom globalDeleteAtom(Atom atom) override;
    int globalGetAtomName(Atom atom, UString& name, int bufferChars) override;
};

}  // namespace platform
