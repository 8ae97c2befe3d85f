// The floater's start-up steps, first showing, start of work, settings menu, buttons and shut-down.
#include "app/MainUnit.h"

#include "app/FloaterCipherKey.h"
#include "app/FloaterPosition.h"
#include "app/FloaterSettings.h"
#include "app/ProgramVersion.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"
#include "toolbox/Connections.h"
#include "toolbox/MervantaUser.h"
#include "toolbox/ProgressLink.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"
#include "update/RestartCommandLine.h"

namespace app {

namespace {

// Switching the window's stacking can fail on a busy desktop; the floater then simply keeps its current stacking.
void trySetStayOnTop(ui::Form& form, bool stayOnTop) {
    try {
        form.setStayOnTop(stayOnTop);
    } catch (const platform::Error&) {
    }
}

// Tells the progress application to step back on every way out of the part of the start-up that showed it.
class ProgressShown {
public:
    ProgressShown(const UString& caption, const UString& status) { toolbox::MVShowProgress(caption, status, 0); }
    ~ProgressShown() { toolbox::MVHideProgress(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
};

// Turns a settings-menu item's check mark over and stores the new state at once.
bool toggleAndStore(ui::MenuItem& item, const UString& setting) {
    item.checked = !item.checked;
    writeFloaterYesNo(setting, item.checked);
    return item.checked;
}

}  // namespace

void TKalvexFloaterFrm::FormCreate() {
    // The folders and the program key come first: every setting is read under that key.
    toolbox::MVInitPaths();
    applyVersionStyleAndDialogSteps();
    resetCurrentUser();
    applyPanelStep();
    Key = floaterCipherKey();
    applySettingsSteps();

    // Each step that fails has told the user why and ends the start-up; the window still opens (and closes again
    // at its first showing when closeNow is set).
    if (!connectRecordDatabase()) return;
    const ProgressShown progress(u"Ansluter till databasen", u"Ansluter till databasen, vänta...");
    readSchemaVersion();
    if (updateProgram()) return;
    readDicomSwitch();
    if (!openDentalConnection()) return;
    PositionFloater();
}

// The floater has no signed-in user: read-only, no signing, clinic 0, no DICOM rights.
void TKalvexFloaterFrm::resetCurrentUser() {
    toolbox::TMervantaUser user;
    user.CurrentUserType = toolbox::TUserType::utOrdinary;
    user.userTypeIsReadOnly = true;
    user.UserHasSignRights = false;
    user.currentUserPersonnr = u"KalvexFloaterTessel";
    user.CurrentKlinikNr = 0;
    toolbox::MervantaUser() = user;
}

void TKalvexFloaterFrm::applyVersionStyleAndDialogSteps() {
    Version1.caption += kProgramVersion;
    Version1.enabled = false;

    if (toolbox::MVReadFromRegistry(settings::kClientSection, settings::kStyle) == u"ERROR") {
        toolbox::MVWriteToRegistry(settings::kClientSection, settings::kStyle, u"Windows");
    }
    // An unknown style name leaves the current look; the user is not told.
    ui::application().setStyle(toolbox::MVReadFromRegistry(settings::kClientSection, settings::kStyle));

    ui::DialogTexts& texts = ui::application().dialogTexts();
    texts.confirmationTitle = u"Fråga";
    texts.errorTitle = u"Fel";
    texts.warningTitle = u"Varning";
    texts.informationTitle = u"Information";
    texts.yes = u"Ja";
    texts.no = u"Nej";
    texts.ok = u"OK";
    texts.cancel = u"Avbryt";
}

void TKalvexFloaterFrm::applyPanelStep() {
    patientBar.doubleBuffered = true;
    batchPanel.sendToBack();
}

void TKalvexFloaterFrm::applySettingsSteps() {
    CurrentPersonnr.clear();
    closeNow = false;

    Startaminimerad1.checked = readFloaterYesNo(settings::kStartMinimized, true);
    CoolTrayIcon1.setMinimizeToTray(Startaminimerad1.checked);

    if (toolbox::MVReadFromRegistryDef(settings::kFloaterSection, settings::kTesselStartParameters, u"ERROR") ==
        u"ERROR") {
        toolbox::MVWriteToRegistry(settings::kFloaterSection, settings::kTesselStartParameters, u"");
    }
    Frgainnanpatientlggstill1.checked = readFloaterYesNo(settings::kAskIfNotPatFound, true);
    BytlggtillpatientiBrisadirekt1.checked = readFloaterYesNo(settings::kChangePatInTesselRealtime, false);
    Visaformulrvidbyteavpatient1.checked = readFloaterYesNo(settings::kShowFormOnPatByte, true);
}

void TKalvexFloaterFrm::PositionFloater() {
    const platform::ScreenSize screen = platform::systemInfo().primaryScreen();
    const int newLeft =
        placeFloaterEdge(toolbox::MVReadFromRegistryDef(settings::kFloaterSection, settings::kFormleft, u"ERROR"),
                         screen.width, width());
    const int newTop =
        placeFloaterEdge(toolbox::MVReadFromRegistryDef(settings::kFloaterSection, settings::kFormtop, u"ERROR"),
                         screen.height, height());
    setBounds(newLeft, newTop, width(), height());
}

void TKalvexFloaterFrm::FormShow() {
    if (shownBefore_) return;
    shownBefore_ = true;

    if (closeNow) {
        close();
        return;
    }
    PositionFloater();
    Alltidverst1.checked = readFloaterYesNo(settings::kStayOnTop, true);
    trySetStayOnTop(*this, Alltidverst1.checked);
    startOfWorkTimer.setEnabled(true);
}

void TKalvexFloaterFrm::Timer2Timer() {
    startOfWorkTimer.setEnabled(false);
    if (Startaminimerad1.checked) ui::application().minimize();

    // The first argument is the batch keyword or a patient to show; a second start's argument arrives as a message.
    // A copy the update check restarted reads its user's arguments, not the marker and login the restart added.
    const std::vector<UString> arguments =
        update::withoutRestartArguments(platform::systemInfo().commandLineArguments());
    if (!arguments.empty()) {
        if (platform::upperCase(arguments.front()).find(u"UPDATE_ALL") != UString::npos) {
            UpdateAll();
        } else {
            RefreshPatient(arguments.front(), true);
        }
    }
    trackingTimer.setEnabled(true);
}

void TKalvexFloaterFrm::FormClose(ui::CloseAction& /*action*/) {
    closeDatabases();
    savePosition();
}

void TKalvexFloaterFrm::savePosition() {
    toolbox::MVWriteToRegistry(settings::kFloaterSection, settings::kFormleft, platform::intToText(left()));
    toolbox::MVWriteToRegistry(settings::kFloaterSection, settings::kFormtop, platform::intToText(top()));
}

void TKalvexFloaterFrm::FormMouseDown(ui::Control& /*sender*/, ui::MouseButton /*button*/, ui::ShiftState /*shift*/,
                                      int x, int y) {
    mbDown = ui::Point{x, y};
}

void TKalvexFloaterFrm::FormMouseMove(ui::Control& /*sender*/, ui::ShiftState shift, int x, int y) {
    if (!shift.left) return;
    setBounds(left() + x - mbDown.x, top() + y - mbDown.y, width(), height());
}

void TKalvexFloaterFrm::CheckBox1Click() {
    trySetStayOnTop(*this, toggleAndStore(Alltidverst1, settings::kStayOnTop));
}

void TKalvexFloaterFrm::CheckBox2Click() {
    CoolTrayIcon1.setMinimizeToTray(toggleAndStore(Startaminimerad1, settings::kStartMinimized));
}

void TKalvexFloaterFrm::Frgainnanpatientlggstill1Click() {
    toggleAndStore(Frgainnanpatientlggstill1, settings::kAskIfNotPatFound);
}

void TKalvexFloaterFrm::Visaformulrvidbyteavpatient1Click() {
    toggleAndStore(Visaformulrvidbyteavpatient1, settings::kShowFormOnPatByte);
}

void TKalvexFloaterFrm::BytlggtillpatientiBrisadirekt1Click() {
    toggleAndStore(BytlggtillpatientiBrisadirekt1, settings::kChangePatInTesselRealtime);
}

void TKalvexFloaterFrm::Button1Click() {
    close();
}

void TKalvexFloaterFrm::Avsluta1Click() {
    close();
}

void TKalvexFloaterFrm::Button2Click() {
    ui::application().minimize();
}

void TKalvexFloaterFrm::Visaformulr1Click() {
    show();
    ui::application().restore();
}

void TKalvexFloaterFrm::CoolTrayIcon1Click() {
    ui::application().restore();
}

void TKalvexFloaterFrm::GtillTessel321Click() {
    goToButton.click();
}

}  // namespace app
