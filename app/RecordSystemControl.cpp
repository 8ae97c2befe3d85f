// Tessel32 remote control: the record-system target of the sending operation, the go-to action, the tab
// double-clicks, the direct switch, and the number handed over by a second start of the program.
#include "app/RecordSystemControl.h"

#include "app/FloaterSettings.h"
#include "app/MainUnit.h"
#include "app/PatientMessages.h"
#include "platform/CommandLine.h"
#include "platform/Platform.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"

namespace app {

namespace {

// Tab numbers Tessel32 knows its tabs by.
constexpr platform::LParam kRegistrationsTab = 0;
constexpr platform::LParam kDayNotesTab = 2;
constexpr platform::LParam kConsultantDayNotesTab = 5;
constexpr platform::LParam kLettersTab = 6;
constexpr platform::LParam kImagesTab = 7;

// A hand-over is read through a buffer of this many characters, the terminating null included.
constexpr int kHandOverBufferChars = 255;

// The patient number as Tessel32 receives it in wParam: -1 travels as all bits set, as a 32-bit Windows passes it.
platform::WParam patientWParam(int patientnr) {
    return static_cast<platform::WParam>(static_cast<std::intptr_t>(patientnr));
}

}  // namespace

UString& RequestedPersonnr() {
    static UString requested;
    return requested;
}

UString TesselCommandLine(const UString& requestedPersonnr) {
    // The number may come from another program or the command line; written as one argument, nothing in it can add
    // arguments of its own. The start parameters are the user's own and go on as written.
    const UString patient = platform::commandLineArgument(u"PNR=" + requestedPersonnr);
    const UString parameters = toolbox::MVReadFromRegistry(settings::kFloaterSection, settings::kTesselStartParameters);
    if (parameters == u"ERROR") return patient;
    return patient + u" " + parameters;
}

void sendToRecordSystem(platform::MessageId message, platform::WParam wParam, platform::LParam lParam,
                        const UString& text, bool startIfMissing) {
    auto& desktop = platform::desktop();
    // Nothing about Tessel32's windows is remembered: it may have been closed or restarted since the last message.
    const platform::WindowHandle application = desktop.findWindow(UString(u"TApplication"), UString(u"Tessel32"));
    if (application != 0) {
        if (desktop.isIconic(application)) {
            desktop.showWindow(application, platform::ShowCommand::Restore);
        } else {
            desktop.bringWindowToTop(application);
        }
        const platform::WindowHandle TesselWindow = desktop.findWindow(UString(u"TPagesDlg"), std::nullopt);
        if (TesselWindow != 0) sendTextAsAtom(TesselWindow, message, wParam, lParam, text);
        return;
    }
    if (!startIfMissing) return;

    const UString& folder = toolbox::MVProgramFolder();
    const UString program = folder + u"tessel32.exe";
    if (!platform::fileSystem().fileExists(program)) return;
    // The started Tessel32 is sent nothing: the number travels on its command line.
    platform::shell().shellExecute(u"open", program, TesselCommandLine(RequestedPersonnr()), folder,
                                   platform::ShowCommand::ShowNormal);
}

void TKalvexFloaterFrm::switchTesselDirectly(int patientnr, bool importFlag) {
    if (!BytlggtillpatientiBrisadirekt1.checked || patientnr == LastSwitchedPatientNr || !importFlag) return;
    const int imported = AddOrEditPersonFromT4ToTessel32(CurrentPersonnr, false);
    // A Tessel32 that is not running is not started for a patient change the user did not ask for.
    SendPatientMessage(PatientMessageTarget::RecordSystem, patientMessages().SET_ACTIVE_PATIENT,
                       patientWParam(imported), 0, UString(), false);
    LastSwitchedPatientNr = QGETPATNR.FieldByName(u"PATIENTNR").AsInteger();
}

void TKalvexFloaterFrm::BitBtn1Click() {
    try {
        const auto sendPatient = [](int imported) {
            SendPatientMessage(PatientMessageTarget::RecordSystem, patientMessages().SET_ACTIVE_PATIENT,
                               patientWParam(imported), 0, UString(), true);
        };
        const int rows = QGETPATNR.RecordCount();
        if (rows == 0) {
            if (!Frgainnanpatientlggstill1.checked ||
                toolbox::MVAskYesNo(u"Patienten finns ej i Tessel32!\r\rVill du lägga till den?") ==
                    ui::ModalResult::Yes) {
                sendPatient(AddOrEditPersonFromT4ToTessel32(RequestedPersonnr(), false));
            }
        } else if (rows == 1) {
            sendPatient(AddOrEditPersonFromT4ToTessel32(QGETPATNR.FieldByName(u"PERSONNR").AsString(), false));
        }
        // Two or more rows: which of them is meant is not known, so Tessel32 is left as it is.
        RefreshPatient(RequestedPersonnr(), true);
    } catch (const std::exception& error) {
        toolbox::MVShowInfo(u"Det gick inte att öppna aktuell patient!\r\r" + toolbox::errorText(error));
    }
}

void TKalvexFloaterFrm::openTesselTab(platform::LParam tab) {
    // The last successful lookup's row, also while the tracking pass shows that no patient is found. A lookup that
    // found no row (a patient the record database does not hold, or whose import failed) names no patient: a tab
    // of patient number 0 would open Tessel32 on no record at all, so nothing is sent.
    if (!QGETPATNR.Active() || QGETPATNR.RecordCount() == 0) return;
    const int patientnr = QGETPATNR.FieldByName(u"PATIENTNR").AsInteger();
    SendPatientMessage(PatientMessageTarget::RecordSystem, patientMessages().SET_ACTIVE_FLIK, patientWParam(patientnr),
                       tab, UString(), true);
}

void TKalvexFloaterFrm::Panel4DblClick() {
    openTesselTab(kRegistrationsTab);
}
void TKalvexFloaterFrm::Panel11DblClick() {
    openTesselTab(kLettersTab);
}
void TKalvexFloaterFrm::Panel2DblClick() {
    openTesselTab(kDayNotesTab);
}
void TKalvexFloaterFrm::Panel3DblClick() {
    openTesselTab(kConsultantDayNotesTab);
}
void TKalvexFloaterFrm::Panel1DblClick() {
    openTesselTab(kImagesTab);
}

std::optional<platform::LResult> TKalvexFloaterFrm::handleMessage(platform::MessageId message, platform::WParam wParam,
                                                                  platform::LParam lParam) {
    const std::optional<platform::LResult> platformAnswer = ui::Form::handleMessage(message, wParam, lParam);
    const platform::MessageId handOver = patientMessages().SET_ACTIVE_PERSONNR;
    // Before the messages are registered the number is 0, which is no message of ours.
    if (handOver == 0 || message != handOver) return platformAnswer;

    UString received;
    const auto atom = static_cast<platform::Atom>(static_cast<std::uintptr_t>(lParam) & 0xFFFF);
    if (atom != 0) {
        UString name;
        if (platform::desktop().globalGetAtomName(atom, name, kHandOverBufferChars) > 0) received = name;
    }
    // Short texts are an empty second start or noise; the number already shown, written the same way, needs nothing.
    if (platform::trimmed(received).size() > 5 && received != CurrentPersonnr) RefreshPatient(received, false);
    return 1;
}

}  // namespace app
