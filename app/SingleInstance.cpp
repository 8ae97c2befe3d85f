#include "app/SingleInstance.h"

#include "app/PatientMessages.h"
#include "platform/Platform.h"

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

}  // namespace

platform::WindowHandle OtherFloaterWindow() {
    return otherFloater();
}

bool ForwardToRunningInstance() {
    registerPatientMessages();
    otherFloater() = 0;
    const platform::WindowHandle applicationWindow = findRunningApplicationWindow();
    if (applicationWindow == 0) return false;
    otherFloater() = findFloaterWindow(applicationWindow);
    if (otherFloater() == 0) return false;

    const auto arguments = platform::systemInfo().commandLineArguments();
    const UString firstArgument = arguments.empty() ? UString() : arguments.front();
    SendPatientMessage(PatientMessageTarget::OtherFloater, patientMessages().SET_ACTIVE_PERSONNR, 0, 0, firstArgument,
                       false);
    return true;
}

}  // namespace app
