#include "platform/memory/SimulatedDesktop.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/memory/AtomTable.h"
#include "platform/memory/BufferText.h"

namespace platform {

namespace {

struct Window {
    UString className;
    UString text;
    WindowHandle parent = 0;
    bool visible = true;
    bool minimized = false;
    ProcessId process = 0;
    // Shared so that a send can keep the handler alive while it runs, even when the handler destroys its window.
    std::shared_ptr<MessageHandler> handler;
    std::vector<WindowHandle> children;  // stacking order, top first
};

// Puts `window` first in `siblings` (or last), where it already is somewhere.
void restack(std::vector<WindowHandle>& siblings, WindowHandle window, bool toTop) {
    const auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end()) return;
    siblings.erase(at);
    if (toTop) {
        siblings.insert(siblings.begin(), window);
    } else {
        siblings.push_back(window);
    }
}

// Restores the calling process when a handler that ran in another process returns or throws.
class ProcessSwitch {
public:
    ProcessSwitch(ProcessId& current, ProcessId to) : current_(current), previous_(current) { current_ = to; }
    ~ProcessSwitch() { current_ = previous_; }
    ProcessSwitch(const ProcessSwitch&) = delete;
    ProcessSwitch& operator=(const ProcessSwitch&) = delete;

private:
    ProcessId& current_;
    ProcessId previous_;
};

}  // namespace

struct SimulatedDesktop::State {
    std::map<WindowHandle, Window> windows;
    std::vector<WindowHandle> topLevel;  // stacking order, topmost first
    // Handles are never reused, so a handle kept after its window went can never reach another window.
    WindowHandle nextHandle = 0x20004;
    ProcessId processCount = 1;
    ProcessId current = 0;
    WindowHandle foreground = 0;
    AtomTable atoms;
    AtomTable messages;
    std::vector<SentMessage> sent;
    std::set<ProcessId> hung;
    bool failRegistrations = false;
    bool failAtoms = false;

    Window* find(WindowHandle window) {
        const auto found = windows.find(window);
        return found == windows.end() ? nullptr : &found->second;
    }
    Window& require(WindowHandle window, const char* what) {
        Window* found = find(window);
        if (found == nullptr) throw std::invalid_argument(std::string(what) + ": no such simulated window");
        return *found;
    }
    std::vector<WindowHandle>& siblingsOf(const Window& window) {
        return window.parent == 0 ? topLevel : windows.at(window.parent).children;
    }
    WindowHandle rootOf(WindowHandle window) {
        while (windows.at(window).parent != 0) window = windows.at(window).parent;
        return window;
    }
    void destroy(WindowHandle handle) {
        Window* window = find(handle);
        if (window == nullptr) return;
        // Children first, from a copy: each destruction edits the parent's list.
        for (WindowHandle child : std::vector<WindowHandle>(window->children)) destroy(child);
        auto& siblings = siblingsOf(*window);
        siblings.erase(std::find(siblings.begin(), siblings.end(), handle));
        if (foreground == handle) foreground = 0;
        windows.erase(handle);
    }
    // EnumChildWindows: each level's list is taken when the level is reached and windows destroyed meanwhile are
    // skipped, so a visitor may create or destroy windows safely.
    bool visitDescendants(const std::vector<WindowHandle>& level, const WindowVisitor& visit) {
        for (WindowHandle child : std::vector<WindowHandle>(level)) {
            if (find(child) == nullptr) continue;
            if (!visit(child)) return false;
            Window* stillThere = find(child);
            if (stillThere != nullptr && !visitDescendants(stillThere->children, visit)) return false;
        }
        return true;
    }
    // Keeps the message in the log of sent messages, with the atom's name as the receiver would read it now.
    SentMessage& record(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
        SentMessage entry{window, message, wParam, lParam, std::nullopt, current};
        if (lParam >= AtomTable::kFirstStringAtom && lParam <= 0xFFFF) {
            const auto atom = static_cast<Atom>(lParam);
            if (atoms.holds(atom)) entry.atomName = atoms.name(atom);
        }
        sent.push_back(std::move(entry));
        return sent.back();
    }
    bool isHung(const Window& window) const { return hung.count(window.process) != 0; }
    // Runs the window's handler in its window's process; a window without one answers 0, as DefWindowProc does.
    LResult deliver(const Window& target, MessageId message, WParam wParam, LParam lParam) {
        if (!target.handler) return 0;
        // A copy keeps the handler alive if it destroys its own window.
        const std::shared_ptr<MessageHandler> handler = target.handler;
        ProcessSwitch inTarget(current, target.process);
        return (*handler)(message, wParam, lParam);
    }
    bool visibleWithAncestors(WindowHandle handle) {
        for (Window* window = find(handle); window != nullptr; window = find(window->parent)) {
            if (!window->visible) return false;
        }
        return find(handle) != nullptr;
    }
};

SimulatedDesktop::SimulatedDesktop() : state_(std::make_unique<State>()) {}

SimulatedDesktop::~SimulatedDesktop() = default;

ProcessId SimulatedDesktop::newProcess() {
    return state_->processCount++;
}

void SimulatedDesktop::setCurrentProcess(ProcessId process) {
    if (process < 0 || process >= state_->processCount) {
        throw std::invalid_argument("setCurrentProcess: no such simulated process");
    }
    state_->current = process;
}

ProcessId SimulatedDesktop::currentProcess() const {
    return state_->current;
}

WindowHandle SimulatedDesktop::createWindow(const SimulatedWindowSpec& blueprint) {
    if (blueprint.process < 0 || blueprint.process >= state_->processCount) {
        throw std::invalid_argument("createWindow: no such simulated process");
    }
    if (blueprint.parent != 0) state_->require(blueprint.parent, "createWindow parent");

    const WindowHandle handle = state_->nextHandle;
    state_->nextHandle += 4;
    Window window;
    window.className = blueprint.className;
    window.text = blueprint.text;
    window.parent = blueprint.parent;
    window.visible = blueprint.visible;
    window.process = blueprint.process;
    auto& siblings = state_->siblingsOf(window);
    if (blueprint.parent == 0) {
        siblings.insert(siblings.begin(), handle);
    } else {
        siblings.push_back(handle);
    }
    state_->windows.emplace(handle, std::move(window));
    return handle;
}

void SimulatedDesktop::destroyWindow(WindowHandle window) {
    state_->destroy(window);
}

void SimulatedDesktop::endProcess(ProcessId process) {
    std::vector<WindowHandle> owned;
    for (const auto& [handle, window] : state_->windows) {
        if (window.process == process) owned.push_back(handle);
    }
    for (WindowHandle handle : owned) state_->destroy(handle);
}

void SimulatedDesktop::setHung(ProcessId process, bool hung) {
    if (process < 0 || process >= state_->processCount) {
        throw std::invalid_argument("setHung: no such simulated process");
    }
    if (hung) {
        state_->hung.insert(process);
    } else {
        state_->hung.erase(process);
    }
}

void SimulatedDesktop::setHandler(WindowHandle window, MessageHandler handler) {
    state_->require(window, "setHandler").handler = std::make_shared<MessageHandler>(std::move(handler));
}

void SimulatedDesktop::setWindowText(WindowHandle window, const UString& text) {
    state_->require(window, "setWindowText").text = text;
}

void SimulatedDesktop::setVisible(WindowHandle window, bool visible) {
    state_->require(window, "setVisible").visible = visible;
}

void SimulatedDesktop::setMinimized(WindowHandle window, bool minimized) {
    state_->require(window, "setMinimized").minimized = minimized;
}

void SimulatedDesktop::moveToTop(WindowHandle window) {
    restack(state_->siblingsOf(state_->require(window, "moveToTop")), window, true);
}

void SimulatedDesktop::moveToBottom(WindowHandle window) {
    restack(state_->siblingsOf(state_->require(window, "moveToBottom")), window, false);
}

ProcessId SimulatedDesktop::processOf(WindowHandle window) const {
    const auto found = state_->windows.find(window);
    if (found == state_->windows.end()) throw std::invalid_argument("processOf: no such simulated window");
    return found->second.process;
}

std::vector<WindowHandle> SimulatedDesktop::topLevelWindows() const {
    return state_->topLevel;
}

int SimulatedDesktop::atomCount() const {
    return state_->atoms.size();
}

const std::vector<SimulatedDesktop::SentMessage>& SimulatedDesktop::sentMessages() const {
    return state_->sent;
}

void SimulatedDesktop::failRegistrations(bool fail) {
    state_->failRegistrations = fail;
}

void SimulatedDesktop::failAtoms(bool fail) {
    state_->failAtoms = fail;
}

WindowHandle SimulatedDesktop::foregroundWindow() const {
    return state_->foreground;
}

// --- platform::Desktop ---

MessageId SimulatedDesktop::registerWindowMessage(const UString& name) {
    if (state_->failRegistrations) return 0;
    // Registered names are never given back: Windows keeps them for the life of the session.
    return state_->messages.add(name);
}

WindowHandle SimulatedDesktop::findWindow(const std::optional<UString>& className,
                                          const std::optional<UString>& title) {
    for (WindowHandle handle : state_->topLevel) {
        const Window& window = state_->windows.at(handle);
        if (className && !sameText(*className, window.className)) continue;
        if (title && !sameText(*title, window.text)) continue;
        return handle;
    }
    return 0;
}

void SimulatedDesktop::enumTopLevelWindows(const WindowVisitor& visit) {
    for (WindowHandle handle : std::vector<WindowHandle>(state_->topLevel)) {
        if (state_->find(handle) == nullptr) continue;
        if (!visit(handle)) return;
    }
}

void SimulatedDesktop::enumChildWindows(WindowHandle parent, const WindowVisitor& visit) {
    // A parent of 0 stands for the desktop window, whose children are the top-level windows.
    if (parent == 0) {
        state_->visitDescendants(state_->topLevel, visit);
        return;
    }
    if (Window* window = state_->find(parent)) state_->visitDescendants(window->children, visit);
}

int SimulatedDesktop::getClassName(WindowHandle window, UString& text, int bufferChars) {
    const Window* found = state_->find(window);
    text = found != nullptr ? textThroughBuffer(found->className, bufferChars) : UString();
    return static_cast<int>(text.size());
}

int SimulatedDesktop::getWindowText(WindowHandle window, UString& text, int bufferChars) {
    const Window* found = state_->find(window);
    text = found != nullptr ? textThroughBuffer(found->text, bufferChars) : UString();
    return static_cast<int>(text.size());
}

bool SimulatedDesktop::isWindow(WindowHandle window) {
    return state_->find(window) != nullptr;
}

bool SimulatedDesktop::isWindowVisible(WindowHandle window) {
    return state_->visibleWithAncestors(window);
}

bool SimulatedDesktop::isIconic(WindowHandle window) {
    const Window* found = state_->find(window);
    return found != nullptr && found->minimized;
}

bool SimulatedDesktop::showWindow(WindowHandle window, ShowCommand command) {
    Window* found = state_->find(window);
    if (found == nullptr) return false;
    const bool wasVisible = found->visible;
    bool activates = true;
    switch (command) {
        case ShowCommand::Hide:
            found->visible = false;
            activates = false;
            break;
        case ShowCommand::Minimize:
            found->visible = true;
            found->minimized = true;
            activates = false;  // Windows activates the next window instead
            break;
        case ShowCommand::ShowNormal:
        case ShowCommand::Restore:
            found->visible = true;
            found->minimized = false;
            break;
        case ShowCommand::Show:
            found->visible = true;
            break;
    }
    // Activating a top-level window raises it to the top of the stacking order; child windows keep their place.
    // Which window has the foreground changes only through setForegroundWindow here.
    if (activates && found->parent == 0) restack(state_->topLevel, window, true);
    // ShowWindow answers whether the window was visible before.
    return wasVisible;
}

bool SimulatedDesktop::bringWindowToTop(WindowHandle window) {
    Window* found = state_->find(window);
    if (found == nullptr) return false;
    restack(state_->siblingsOf(*found), window, true);
    return true;
}

bool SimulatedDesktop::setForegroundWindow(WindowHandle window) {
    if (state_->find(window) == nullptr) return false;
    const WindowHandle root = state_->rootOf(window);
    restack(state_->topLevel, root, true);
    state_->foreground = root;
    return true;
}

LResult SimulatedDesktop::sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    state_->record(window, message, wParam, lParam);
    const Window* target = state_->find(window);
    if (target == nullptr) return 0;
    if (state_->isHung(*target)) throw std::logic_error("sendMessage to a window of a hung process never returns");
    return state_->deliver(*target, message, wParam, lParam);
}

std::optional<LResult> SimulatedDesktop::sendMessageTimeout(WindowHandle window, MessageId message, WParam wParam,
                                                            LParam lParam, unsigned /*timeoutMs*/) {
    SentMessage& sent = state_->record(window, message, wParam, lParam);
    const Window* target = state_->find(window);
    if (target == nullptr) return std::nullopt;
    if (state_->isHung(*target)) {
        sent.givenUp = true;
        return std::nullopt;
    }
    return state_->deliver(*target, message, wParam, lParam);
}

Atom SimulatedDesktop::globalAddAtom(const UString& name) {
    if (state_->failAtoms) return 0;
    return state_->atoms.add(name);
}

Atom SimulatedDesktop::globalDeleteAtom(Atom atom) {
    return state_->atoms.release(atom) ? 0 : atom;
}

int SimulatedDesktop::globalGetAtomName(Atom atom, UString& name, int bufferChars) {
    name.clear();
    const auto stored = state_->atoms.name(atom);
    if (!stored || bufferChars <= 0) return 0;
    // Unlike the window calls, GlobalGetAtomNameW fills the whole buffer and leaves out the terminating null when
    // the name does not fit: a buffer of n characters gives back n of them.
    name = stored->substr(0, static_cast<std::size_t>(bufferChars));
    return static_cast<int>(name.size());
}

}  // namespace platform
