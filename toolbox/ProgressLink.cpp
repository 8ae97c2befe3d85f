#include "toolbox/ProgressLink.h"

#include <optional>

#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Widgetset.h"
#include "toolbox/MervantaToolsForm.h"
#include "toolbox/PeerMessages.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/ToolboxPaths.h"

namespace toolbox {

namespace {

// The update check's result for a file that is usable as it is.
constexpr int kProgressAppUsable = 3;

struct LinkState {
    ProgressAppMessageIds ids;
    UString locatedPath;
    bool versionAsked = false;
    bool busy = false;
    // When this run last started the progress application, on the application's clock.
    std::optional<std::uint64_t> startedAtMs;
    ProgressAppUpdateCheck updateCheck;
};

LinkState& link() {
    static LinkState state;
    return state;
}

// Sets the busy flag for as long as it lives, also when what runs meanwhile throws: a flag left set would
// silence the progress window for the rest of the run.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

// A global atom that lives as long as this object, so that it is deleted once the receiver has read it, also
// when sending fails.
class AtomScope {
public:
    explicit AtomScope(const UString& name) : atom_(platform::desktop().globalAddAtom(name)) {}
    ~AtomScope() {
        if (atom_ != 0) platform::desktop().globalDeleteAtom(atom_);
    }
    AtomScope(const AtomScope&) = delete;
    AtomScope& operator=(const AtomScope&) = delete;

    platform::Atom atom() const { return atom_; }

private:
    platform::Atom atom_;
};

std::uint16_t registerMessage(const UString& name) {
    // Registered numbers lie between 0xC000 and 0xFFFF; anything else is a refusal and is kept as 0.
    const platform::MessageId id = platform::desktop().registerWindowMessage(name);
    return id <= 0xFFFF ? static_cast<std::uint16_t>(id) : 0;
}

platform::WindowHandle progressWindow() {
    return platform::desktop().findWindow(UString(kProgressAppWindowClass), std::nullopt);
}

platform::WindowHandle clientWindow() {
    return platform::widgetset().applicationWindow();
}

std::uint64_t nowMs() {
    return platform::widgetset().nowMs();
}

platform::LResult sendInactivate(platform::WindowHandle window) {
    const std::uint16_t message = link().ids.MV_INACTIVATE_PROGRESSAPP;
    if (message == 0) return 0;
    return sendToPeer(window, message, clientWindow(), 0).value_or(0);
}

// Whether a program this run started may still be making its window.
bool startStillUnderWay() {
    const std::optional<std::uint64_t>& started = link().startedAtMs;
    return started && nowMs() - *started < kProgressWindowAwaitedMs;
}

// An owed request to step back is the hidden form's HideProgressAppTimer running.
void forgetOwedHide() {
    if (TfrmMervantaTools* form = MervantaToolsForm()) form->HideProgressAppTimer.setEnabled(false);
}

bool locatedFileExists() {
    const UString& path = link().locatedPath;
    return !path.empty() && platform::fileSystem().fileExists(path);
}

bool recordConnectionOpen() {
    const data::Query* query = MVToolboxQuery();
    return query != nullptr && query->connection() != nullptr && query->connection()->connected();
}

// The progress application's update check, once per run: it asks the update server for the newest version of the
// file at `candidatePath`, stages a newer one there, and may point `candidatePath` at the copy it examined. True
// when it found that file usable.
bool askForNewestProgressApp(UString& candidatePath) {
    LinkState& state = link();
    state.versionAsked = true;
    // A copy of the function, so that the check may replace the installed one while it runs.
    const ProgressAppUpdateCheck check = state.updateCheck;
    return check && check(candidatePath) == kProgressAppUsable;
}

// Finds the progress application's file in the suite folder. With the record connection open the newest version
// is asked for first, once per run; without it an existing file is used as it is and the question waits for a
// call that finds the connection open.
void locateProgressApp() {
    LinkState& state = link();
    // Without the suite folder there is nowhere to look; a bare file name would be found in the current folder.
    const UString& folder = MVSuiteFolder();
    if (folder.empty()) return;
    UString candidate = folder + UString(kProgressAppFileName);
    if (recordConnectionOpen()) {
        if (state.versionAsked) return;
        if (askForNewestProgressApp(candidate) || platform::fileSystem().fileExists(candidate)) {
            state.locatedPath = candidate;
        }
        return;
    }
    if (platform::fileSystem().fileExists(candidate)) state.locatedPath = candidate;
}

// Sends one text message with its text as a global atom. A text no atom can hold (empty, or longer than an atom's
// name: the atom table refuses it) skips this message only; cutting it would show something that was never meant.
void sendTextMessage(platform::WindowHandle window, std::uint16_t message, const UString& text) {
    if (message == 0) return;
    const AtomScope atom(text);
    if (atom.atom() == 0) return;
    sendToPeer(window, message, 0, static_cast<platform::LParam>(atom.atom()));
}

void updateProgressWindow(platform::WindowHandle window, const UString& caption, const UString& status) {
    const ProgressAppMessageIds& ids = link().ids;
    sendTextMessage(window, ids.MV_SET_ACTIVE_TEMA, ui::application().styleName());
    sendTextMessage(window, ids.MV_SET_ACTIVE_CAPTION, caption);
    sendTextMessage(window, ids.MV_SET_ACTIVE_STATUS, status);
    if (ids.MV_ACTIVATE_PROGRESSAPP != 0) {
        sendToPeer(window, ids.MV_ACTIVATE_PROGRESSAPP, clientWindow(), 0);
    }
}

// Starts the progress application with the first texts on its command line. The hidden toolbox form's timer
// keeps a second copy from being started while the first one has not yet shown its window; without that form
// nothing guards the start, so nothing is started.
void startProgressApp(const UString& caption, const UString& status) {
    TfrmMervantaTools* form = MervantaToolsForm();
    if (form == nullptr || form->StartProgressAppTimer.enabled()) return;
    form->StartProgressAppTimer.setEnabled(true);
    link().startedAtMs = nowMs();
    const UString commandLine = progressAppCommandLine(caption, ui::application().styleName(), status, clientWindow());
    // A failed start is not reported: the operation goes on without its progress window.
    platform::shell().shellExecute(u"Open", u"\"" + link().locatedPath + u"\"", commandLine, UString(),
                                   platform::ShowCommand::ShowNormal);
}

}  // namespace

const ProgressAppMessageIds& progressAppMessages() {
    return link().ids;
}

void initProgressLink() {
    LinkState& state = link();
    state.ids.MV_SET_ACTIVE_CAPTION = registerMessage(u"MV_SET_ACTIVE_CAPTION");
    state.ids.MV_SET_ACTIVE_TEMA = registerMessage(u"MV_SET_ACTIVE_TEMA");
    state.ids.MV_SET_ACTIVE_STATUS = registerMessage(u"MV_SET_ACTIVE_STATUS");
    state.ids.MV_INACTIVATE_PROGRESSAPP = registerMessage(u"MV_INACTIVATE_PROGRESSAPP");
    state.ids.MV_ACTIVATE_PROGRESSAPP = registerMessage(u"MV_ACTIVATE_PROGRESSAPP");
    state.locatedPath.clear();
    state.versionAsked = false;
    state.startedAtMs.reset();
}

void MVShowProgress(const UString& caption, const UString& status, int onlyIfLocated) {
    LinkState& state = link();
    if (state.busy) return;
    const BusyScope busy(state.busy);

    if (!locatedFileExists() || !state.versionAsked) {
        if (onlyIfLocated != 0) return;
        locateProgressApp();
    }
    if (!locatedFileExists()) return;
    // The newest request wins: a window that comes after this call stays shown.
    forgetOwedHide();

    const platform::WindowHandle window = progressWindow();
    if (window != 0) {
        updateProgressWindow(window, caption, status);
    } else {
        startProgressApp(caption, status);
    }
}

platform::LResult MVHideProgress() {
    const platform::WindowHandle window = progressWindow();
    if (window != 0) {
        forgetOwedHide();
        return sendInactivate(window);
    }
    // The program started for a show may make its window only after this request (the floater's start-up is often
    // over before the program is up); it is told to step back as soon as its window is there.
    TfrmMervantaTools* form = MervantaToolsForm();
    if (form != nullptr && startStillUnderWay()) form->HideProgressAppTimer.setEnabled(true);
    return 0;
}

void deliverOwedHide() {
    const platform::WindowHandle window = progressWindow();
    if (window == 0 && startStillUnderWay()) return;  // still starting: the next tick looks again
    forgetOwedHide();
    // Without a window this long after the start, the program never made one and there is nothing to hide.
    if (window != 0) sendInactivate(window);
}

void setProgressAppUpdateCheck(ProgressAppUpdateCheck check) {
    link().updateCheck = std::move(check);
}

void resetProgressAppLocation() {
    link().locatedPath.clear();
}

const UString& progressAppLocatedPath() {
    return link().locatedPath;
}

bool progressAppVersionAsked() {
    return link().versionAsked;
}

UString progressAppCommandLine(const UString& caption, const UString& style, const UString& status,
                               platform::WindowHandle clientWindow) {
    return u"CAPTION=\"" + caption + u"\" STYLE=\"" + style + u"\" STATUS=\"" + status + u"\" VER=102 CLIENTHWND=" +
           platform::intToText(static_cast<long long>(clientWindow)) + u" CLIENTPROC=0";
}

}  // namespace toolbox
