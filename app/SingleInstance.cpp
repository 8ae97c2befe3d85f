#include "app/SingleInstance.h"

#include "app/PatientMessages.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"
#include "update/RestartCommandLine.h"

namespace app {

namespace {

platform::WindowHandle& otherFloater() {
    static platform::WindowHandle window = 0;
    return window;
}

// A running floater's application window. The platform titles it after the program file ("Kalvexfloater") until
// the entry sets the application title, so a floater that has finished its start-up carries the application
// title instead; both count, so that a second start is recognised at any moment of the first one's life.
platform::WindowHandle findRunningApplicationWindow() {
    auto& desktop = platform::desktop();
    const platform::WindowHandle early = desktop.findWindow(UString(u"TApplication"), UString(u"Kalvexfloater"));
    if (early != 0) return early;
    return desktop.findWindow(UString(u"TApplication"), UString(u"Mervanta Kalvex-koppling"));
}

platform::WindowHandle findFloaterWindow(platform::WindowHandle applicationWindow) {
    auto& desktop = platform::desktop();
    platform::WindowHandle found = 0;
    desktop.enumTopLevelWindows([&](platform::WindowHandle window) {
        UString className;
        if (desktop.getClassName(window, className, 128) == 0) return true;
        if (!platform::sameText(className, u"TKalvexFloaterFrm")) return true;
        if (window == applicationWindow) return true;
        found = window;
        return false;
    });
    return found;
}

// The running floater's window, or 0.
platform::WindowHandle findRunningFloater() {
    const platform::WindowHandle applicationWindow = findRunningApplicationWindow();
    return applicationWindow == 0 ? 0 : findFloaterWindow(applicationWindow);
}

// A copy that the update check started in its place comes up while the old floater is still ending (closing its
// connections, hiding the progress application); handing its arguments to that floater would lose the update.
// So it first waits for the old floater to go. An old floater still there after kRestartWaitMs is not ending:
// it is a floater like any other (the user's, or one that hangs), and the one-floater rule holds as for any
// second start.
void waitForEndingFloater() {
    ui::application().processMessagesUntil([] { return findRunningFloater() == 0; }, kRestartWaitMs);
}

}  // namespace

platform::WindowHandle OtherFloaterWindow() {
    return otherFloater();
}

bool ForwardToRunningInstance() {
    registerPatientMessages();
    otherFloater() = 0;
    const auto arguments = platform::systemInfo().commandLineArguments();
    if (!arguments.empty() && platform::sameText(arguments.front(), update::kRestartingArgument)) {
        waitForEndingFloater();
    }
    const auto given = update::withoutRestartArguments(arguments);
    const UString firstArgument = given.empty() ? UString() : given.front();

    otherFloater() = findRunningFloater();
    if (otherFloater() == 0) return false;

    SendPatientMessage(PatientMessageTarget::OtherFloater, patientMessages().SET_ACTIVE_PERSONNR, 0, 0, firstArgument,
                       false);
    return true;
}

}  // namespace app
