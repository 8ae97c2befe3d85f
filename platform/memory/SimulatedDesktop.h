// An in-memory desktop that behaves as Windows does for the calls of platform::Desktop, shared by several simulated
// processes, each with its own windows and message handlers. Tests build the other programs' windows with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Desktop.h"

namespace platform {

using ProcessId = int;
// A window's message handler: the answer of SendMessage, as the window procedure would give it.
using MessageHandler = std::function<LResult(MessageId message, WParam wParam, LParam lParam)>;

struct SimulatedWindowSpec {
    UString className;
    UString text;
    WindowHandle parent = 0;  // 0 for a top-level window
    bool visible = true;
    ProcessId process = 0;
};

class SimulatedDesktop : public Desktop {
public:
    SimulatedDesktop();
    ~SimulatedDesktop() override;

    // --- what tests and the in-memory widgetset use to build the desktop ---
    // The process that calls through platform::Desktop (the program under test) is process 0 until changed.
    ProcessId newProcess();
    void setCurrentProcess(ProcessId process);
    ProcessId currentProcess() const;

    // As CreateWindow places them: a new top-level window goes on top of the stacking order, a new child window
    // below its siblings (so children enumerate in the order they were made). The process must exist and the parent
    // must be a window; anything else is a fault of the test and throws std::invalid_argument, as do the setters
    // below for a window that does not exist.
    WindowHandle createWindow(const SimulatedWindowSpec& blueprint);
    void destroyWindow(WindowHandle window);  // with its children; harmless for a window already gone
    // The process ends: every window it owns goes, with their children.
    void endProcess(ProcessId process);
    // The process stops taking its messages, as a program caught in an endless loop or a wait does, or takes them
    // again. While it is hung, a bounded send (sendMessageTimeout) to any of its windows gives up without running
    // the handler, as SMTO_ABORTIFHUNG does; a plain sendMessage, which on Windows would never return, throws
    // std::logic_error, so that a test sees the freeze instead of waiting for ever.
    void setHung(ProcessId process, bool hung);
    void setHandler(WindowHandle window, MessageHandler handler);
    void setWindowText(WindowHandle window, const UString& text);
    void setVisible(WindowHandle window, bool visible);
    void setMinimized(WindowHandle window, bool minimized);
    void moveToTop(WindowHandle window);
    void moveToBottom(WindowHandle window);
    ProcessId processOf(WindowHandle window) const;
    // Top-level windows in stacking order, topmost first (for assertions).
    std::vector<WindowHandle> topLevelWindows() const;
    // How many atoms are in the table now (each name once, whatever its count).
    int atomCount() const;
    // Every message sent through sendMessage, in order, with the atom name read at delivery when lParam was an
    // atom of the table at that moment.
    struct SentMessage {
        WindowHandle target;
        MessageId message;
        WParam wParam;
        LParam lParam;
        std::optional<UString> atomName;
        ProcessId sender = 0;  // the process that sent it
        bool givenUp = false;  // a bounded send that gave up on a hung receiver, which never saw the message
    };
    const std::vector<SentMessage>& sentMessages() const;
    // Makes registerWindowMessage / globalAddAtom fail, to test the callers' failure paths.
    void failRegistrations(bool fail);
    void failAtoms(bool fail);

    // --- platform::Desktop ---
    MessageId registerWindowMessage(const UString& name) override;
    WindowHandle findWindow(const std::optional<UString>& className, const std::optional<UString>& title) override;
    void enumTopLevelWindows(const WindowVisitor& visit) override;
    void enumChildWindows(WindowHandle parent, const WindowVisitor& visit) override;
    int getClassName(WindowHandle window, UString& text, int bufferChars) override;
    int getWindowText(WindowHandle window, UString& text, int bufferChars) override;
    bool isWindow(WindowHandle window) override;
    bool isWindowVisible(WindowHandle window) override;
    bool isIconic(WindowHandle window) override;
    bool showWindow(WindowHandle window, ShowCommand command) override;
    bool bringWindowToTop(WindowHandle window) override;
    bool setForegroundWindow(WindowHandle window) override;
    // The handler runs as its window's process: while it runs, currentProcess() answers that process.
    LResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    // Live processes answer at once here, so only a hung receiver makes the bounded send give up; the time limit
    // is never reached.
    std::optional<LResult> sendMessageTimeout(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                                              unsigned timeoutMs) override;
    Atom globalAddAtom(const UString& name) override;
    Atom globalDeleteAtom(Atom atom) override;
    // As GlobalGetAtomNameW: a name longer than the buffer comes back cut to bufferChars characters (no room is
    // kept for the null then), and an integer atom's name is "#" and its number.
    int globalGetAtomName(Atom atom, UString& name, int bufferChars) override;

    WindowHandle foregroundWindow() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
