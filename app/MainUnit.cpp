// The floater's start-up steps, first showing, start of work, settings menu, buttons and shut-down.
#include "app/MainUnit.h"

#include "app/FloaterPosition.h"
#include "app/FloaterSettings.h"
#include "app/ProgramVersion.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"
#include "toolbox/RegistryStore.h"

namespace app {

namespace {

// Switching the window's stacking can fail on a busy desktop; the floater then simply keeps its current stacking.
void trySetStayOnTop(ui::Form& form, bool stayOnTop) {
    try {
        form.setStayOnTop(stayOnTop);
    } catch (const platform::Error&) {
    }
}

// Turns a settings-menu item's check mark over and stores the new state at once.
bool toggleAndStore(ui::MenuItem& item, const UString& setting) {
    item.checked = !item.checked;
    writeFloaterYesNo(setting, item.checked);
    return item.checked;
}

}  // namespace

void TKalvexFloaterFrm::FormCreate() {
    // The program key must be fixed before the first setting is read. (The database start-up extends this first
    // step to all of the program's folders.)
    toolbox::MVInitProgramKey();
    applyVersionStyleAndDialogSteps();
    applyPanelStep();
    applySettingsSteps();
    // The database connections, the progress application and the site-wide switches are opened between the
    // settings and the positioning.
    PositionFloater();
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
    Panel8.doubleBuffered = true;
    Panel9.sendToBack();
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
    const int newLeft = placeFloaterEdge(
        toolbox::MVReadFromRegistryDef(settings::kFloaterSection, settings::kFormleft, u"ERROR"), screen.width,
        width());
    const int newTop = placeFloaterEdge(
        toolbox::MVReadFromRegistryDef(settings::kFloaterSection, settings::kFormtop, u"ERROR"), screen.height,
        height());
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
    Timer2.setEnabled(true);
}

void TKalvexFloaterFrm::Timer2Timer() {
    Timer2.setEnabled(false);
    if (Startaminimerad1.checked) ui::application().minimize();
    // The command-line argument (a patient to show, or the batch update) and the tracking timer start here once
    // the patient lookup and the tracking of the dental system exist.
}

void TKalvexFloaterFrm::FormClose(ui::CloseAction& /*action*/) {
    // The database connections are closed before the position is saved.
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

void TKalvexFloaterFrm::CheckBox1Click() { trySetStayOnTop(*this, toggleAndStore(Alltidverst1, settings::kStayOnTop)); }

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

void TKalvexFloaterFrm::Button1Click() { close(); }

void TKalvexFloaterFrm::Avsluta1Click() { close(); }

void TKalvexFloaterFrm::Button2Click() { ui::application().minimize(); }

void TKalvexFloaterFrm::Visaformulr1Click() {
    show();
    ui::application().restore();
}

void TKalvexFloaterFrm::CoolTrayIcon1Click() { ui::application().restore(); }

void TKalvexFloaterFrm::GtillTessel321Click() { BitBtn1.click(); }

}  // namespace app
