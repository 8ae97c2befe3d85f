// Windows, window messages and the global atom table: what the program sees of the desktop it shares with other
// programs (another copy of the program, the programs it works with).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Text.h"

namespace platform {

using WindowHandle = std::uintptr_t;  // 0 is no window
using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using Atom = std::uint16_t;  // 0 is no atom

// Window messages the program sends or handles by number.
namespace wm {
constexpr MessageId Null = 0x0000;
constexpr MessageId Close = 0x0010;
constexpr MessageId SysCommand = 0x0112;
constexpr MessageId PowerBroadcast = 0x0218;
constexpr MessageId User = 0x0400;
}  // namespace wm

enum class ShowCommand { Hide, ShowNormal, Minimize, Restore, Show };

// Visits windows; returning false stops the enumeration.
using WindowVisitor = std::function<bool(WindowHandle)>;

class Desktop {
public:
    virtual ~Desktop() = default;

    // RegisterWindowMessage: the same name gives the same number (0xC000..0xFFFF) in every process; 0 on failure.
    virtual MessageId registerWindowMessage(const UString& name) = 0;

    // FindWindow: top-level windows only; an absent criterion matches every window; class and title compare
    // without regard to case.
    virtual WindowHandle findWindow(const std::optional<UString>& className, const std::optional<UString>& title) = 0;

    // Top-level windows in stacking order, topmost first.
    virtual void enumTopLevelWindows(const WindowVisitor& visit) = 0;
    // Child windows of `parent` at every depth, each before its own children.
    virtual void enumChildWindows(WindowHandle parent, const WindowVisitor& visit) = 0;

    // GetClassName/GetWindowText into a buffer of `bufferChars` characters including the terminating null, so at
    // most bufferChars - 1 characters come back. Return the number of characters copied, 0 on failure.
    virtual int getClassName(WindowHandle window, UString& text, int bufferChars) = 0;
    virtual int getWindowText(WindowHandle window, UString& text, int bufferChars) = 0;

    virtual bool isWindow(WindowHandle window) = 0;
    virtual bool isWindowVisible(WindowHandle window) = 0;
    virtual bool isIconic(WindowHandle window) = 0;

    virtual bool showWindow(WindowHandle window, ShowCommand command) = 0;
    virtual bool bringWindowToTop(WindowHandle window) = 0;
    virtual bool setForegroundWindow(WindowHandle window) = 0;

    // SendMessage: runs the target's handler before it returns and gives back its answer (0 for no window).
    virtual LResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) = 0;
    // SendMessageTimeout with SMTO_ABORTIFHUNG: as sendMessage, but gives up at once when the window's thread is
    // hung (the system has seen it take no messages for a while) and otherwise after `timeoutMs` without an answer.
    // The answer, or nothing when it gave up or there is no window. A message given up on may still be handled
    // later, when the receiver takes its messages again.
    virtual std::optional<LResult> sendMessageTimeout(WindowHandle window, MessageId message, WParam wParam,
                                                      LParam lParam, unsigned timeoutMs) = 0;

    // The global atom table: names of 1..255 characters, looked up without regard to case, reference-counted.
    virtual Atom globalAddAtom(const UString& name) = 0;
    virtual Atom globalDeleteAtom(Atom atom) = 0;  // 0 on success, as Windows
    virtual int globalGetAtomName(Atom atom, UString& name, int bufferChars) = 0;
};

}  // namespace platform
