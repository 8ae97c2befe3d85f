// The floater window: a borderless 240 by 96 window that stays above the others, shows the current patient and
// five counts, and carries the program's menus and notification-area icon.
//
// The form, its components and its event handlers keep the names the rest of the system knows them by (Panel6,
// QGETPATNR, Panel4DblClick, CheckBox1Click); the code outside the layout reads a numbered component through its role
// (messagePanel for Panel6). What this file adds itself is named as everywhere else in the project.
#pragma once

#include <memory>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "toolbox/Cipher.h"
#include "toolbox/ConnectionValues.h"

namespace app {

using platform::UString;

class TKalvexFloaterFrm : public ui::Form {
public:
    // Lays out the components as designed; the application's createForm then runs FormCreate.
    TKalvexFloaterFrm();
    ~TKalvexFloaterFrm() override;

    // Set when the start-up failed, so that the window closes itself at its first showing.
    bool closeNow = false;
    // Whether the last tracking pass found a patient.
    bool PersonFound = false;
    // The mouse position at the last press, in the coordinates of the control that was pressed.
    ui::Point mbDown;
    // The personal identity number currently shown (empty when none).
    UString CurrentPersonnr;

    // Top bar.
    ui::Panel Panel7;
    ui::BitBtn BitBtn1;
    ui::Button Button2;
    ui::Button Button1;
    ui::Panel Panel10;
    // Patient bar.
    ui::Panel Panel8;
    ui::Label Label1;
    ui::Label Label2;
    // Lower area: three stacked panels (batch, messages, counters), only the front one seen.
    ui::Panel Panel9;
    ui::Label Label3;
    ui::ProgressBar ProgressBar1;
    ui::ListBox ListBox1;
    ui::Panel Panel6;
    ui::Panel Panel5;
    ui::Panel Panel4;
    ui::Label Label4;
    ui::Panel Panel11;
    ui::Label Label5;
    ui::Panel Panel2;
    ui::Label Label6;
    ui::Panel Panel3;
    ui::Label Label7;
    ui::Panel Panel1;
    ui::Label Label8;
    // Icon and menus.
    ui::ImageList ImageList1;
    ui::TCoolTrayIcon2 CoolTrayIcon1;
    ui::PopupMenu PopupMenu1;
    ui::MenuItem GtillTessel321;
    ui::MenuItem N1;
    ui::MenuItem Visaformulr1;
    ui::MenuItem N2;
    ui::MenuItem Version1;
    ui::MenuItem N3;
    ui::MenuItem Avsluta1;
    ui::PopupMenu PopupMenu2;
    ui::MenuItem Alltidverst1;
    ui::MenuItem Startaminimerad1;
    ui::MenuItem Frgainnanpatientlggstill1;
    ui::MenuItem Visaformulrvidbyteavpatient1;
    ui::MenuItem BytlggtillpatientiBrisadirekt1;
    // Timers.
    ui::Timer Timer2;
    ui::Timer Timer3;

    // The components above keep the names the window's layout and its tests find them by; the code that reads them
    // goes through these roles.
    ui::Panel& topBar = Panel7;
    ui::BitBtn& goToButton = BitBtn1;
    ui::Panel& batchNotice = Panel10;  // covers the top bar while the batch runs
    ui::Panel& patientBar = Panel8;
    ui::Label& patientBarTitle = Label1;  // "Aktuell patient:", or the lock state
    ui::Label& patientName = Label2;
    ui::Panel& batchPanel = Panel9;
    ui::Label& activeRecordLabel = Label3;
    ui::ProgressBar& batchProgress = ProgressBar1;
    ui::ListBox& batchLog = ListBox1;
    ui::Panel& messagePanel = Panel6;
    ui::Panel& registrationsBox = Panel4;
    ui::Panel& lettersBox = Panel11;
    ui::Panel& dayNotesBox = Panel2;
    ui::Panel& consultantDayNotesBox = Panel3;
    ui::Panel& imagesBox = Panel1;
    ui::Timer& startOfWorkTimer = Timer2;
    ui::Timer& trackingTimer = Timer3;

    // The record database twice: lookups and imports on Database1, and FIELDCOUNTERS reads and number allocation
    // on lopnrDatabase, each in a transaction of its own so that they never mix with the work on Database1. And
    // the dental practice system's database, only ever read.
    data::Connection Database1;
    data::Connection lopnrDatabase;
    data::Connection T4Database;
    data::Query IniData;     // reads one FIELDCOUNTERS value on lopnrDatabase
    data::Query lopnrQuery;  // allocates running numbers on lopnrDatabase
    // The patient lookup and its counts, read-only on Database1.
    data::Query QGETPATNR;
    data::Query QCHECKLOCKEDPATIENT;
    data::Query QANTALREG;
    data::Query QANTALREMISSER;
    data::Query QANTALDAGANTS;
    data::Query QANTALKDAGANTS;
    data::Query QANTALBILDER;
    // The patient import: the dental system's patient (read-only, T4Database) and the KUNDER row (editable,
    // Database1). The batch update's list of all patients (read-only, Database1).
    data::Query T4PersonData;
    data::Query QKUNDER;
    data::Query QPERSONNR;

    // The dental practice system's DataProvider file, its connection string and its parts (for messages).
    UString KalvexGlobUDL;
    UString KalvexGlobConnectionString;
    toolbox::TDBConnection KalvexDBConnection;

    // The key the floater gives the shared cipher; it deciphers the credentials stored in the record database.
    toolbox::CipherKey Key{};

    // Images are counted on the DICOM sources only.
    bool UseOnlyDicom = false;
    // Below schema version 5 letters point at the patient, not at a registration: QANTALREMISSER counts them so.
    void useOlderLettersCount();

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void FormMouseDown(ui::Control& sender, ui::MouseButton button, ui::ShiftState shift, int x, int y);
    void FormMouseMove(ui::Control& sender, ui::ShiftState shift, int x, int y);
    // The settings menu. "Alltid överst" and "Starta minimerad" are menu items like the others; their handlers
    // keep the names CheckBox1Click and CheckBox2Click that the rest of the system knows them by.
    void CheckBox1Click();  // "Alltid överst" (Alltidverst1)
    void CheckBox2Click();  // "Starta minimerad" (Startaminimerad1)
    void Frgainnanpatientlggstill1Click();
    void Visaformulrvidbyteavpatient1Click();
    void BytlggtillpatientiBrisadirekt1Click();
    void Button1Click();
    void Button2Click();
    void Avsluta1Click();
    void Visaformulr1Click();
    void CoolTrayIcon1Click();
    void GtillTessel321Click();
    void Timer2Timer();

    // COUNTER of a FIELDCOUNTERS pair on the counter connection, -1 when absent or unreadable.
    int GetDataText(const UString& Header, const UString& Item);
    // The next running number of a FIELDCOUNTERS pair, committed before it is returned; -1 after three failures.
    int increaseCounterField(const UString& table, const UString& field);

    // --- Patient lookup and counters, Tessel32 remote control, dental-system window tracking ---

    // Looks the patient up, shows name, lock state and counts, and (when so set) switches Tessel32 to the patient.
    // `importFlag` is set for the tracking pass, the start of work and the go-to action, clear for a number handed
    // over by another floater.
    void RefreshPatient(const UString& number, bool importFlag);
    // The number the current tracking pass found in the dental system's window; empty when none was found.
    UString FoundPersonnr;
    // The PATIENTNR to which the direct switch last switched Tessel32; 0 until it first does.
    int LastSwitchedPatientNr = 0;

    // The go-to action ("Gå till Tessel32").
    void BitBtn1Click();
    // Double-clicks on the count boxes: open the matching tab in Tessel32.
    void Panel4DblClick();
    void Panel11DblClick();
    void Panel2DblClick();
    void Panel3DblClick();
    void Panel1DblClick();
    // The tracking pass over the dental system's window, once a second.
    void Timer3Timer();
    // A number handed over by a second start of the program (SET_ACTIVE_PERSONNR); every such message is answered 1.
    std::optional<platform::LResult> handleMessage(platform::MessageId message, platform::WParam wParam,
                                                   platform::LParam lParam) override;

private:
    enum class PatientBarState { Normal, Locked, Unlocked };
    void showPatientBar(PatientBarState state);
    PatientBarState lockStateOf(int patientnr);
    void showOnePatient(bool importFlag);
    void showCounts(int patientnr, const UString& personnr);
    int imageCount(int patientnr, const UString& personnr);
    void writePatientHint();
    void switchTesselDirectly(int patientnr, bool importFlag);
    void openTesselTab(platform::LParam tab);
    void showNoPatientFound();

public:
    // --- Patient import and batch update ---

    // Adds the patient to KUNDER from the dental practice system's database, or updates it there. Returns the
    // patient's PATIENTNR, 0 when the dental system has no such patient, -1 when the import failed.
    int AddOrEditPersonFromT4ToTessel32(const UString& pnr, bool quietmode);
    // Set when an import or the batch itself failed; the batch then opens its log.
    bool showerrorlist = false;
    // The unattended run through every patient (the command-line keyword "UPDATE_ALL"); closes the floater.
    void UpdateAll();

    // Places the floater from its stored position (centred when there is none) on the main screen.
    void PositionFloater();

private:
    void layOutComponents();
    void setUpQueries();
    void connectEvents();
    void applyVersionStyleAndDialogSteps();
    void applyPanelStep();
    void applySettingsSteps();
    void resetCurrentUser();
    void savePosition();
    // The database side of the start-up; each step that can end it early answers false.
    bool connectRecordDatabase();
    bool openRecordConnection(data::Connection& connection);
    void readSchemaVersion();
    void readDicomSwitch();
    // The self-update step: with the site's switch on, the program's own file is checked against the update
    // server; true when a newer copy has been started and this run is ending.
    bool updateProgram();
    bool openDentalConnection();
    void closeDatabases();

    // Owned from the start-up to the shut-down and lent to the toolbox (MVCipher, MVToolboxQuery).
    std::unique_ptr<toolbox::TMVCipher> cipher_;
    std::unique_ptr<data::Query> toolboxQuery_;

    bool shownBefore_ = false;
};

}  // namespace app
