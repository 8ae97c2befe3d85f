// RefreshPatient: the lookup of a personal identity number in KUNDER, the lock state, the five counts and the hint.
#include "app/CurrentTime.h"
#include "app/MainUnit.h"
#include "app/PatientMapping.h"
#include "app/RecordSystemControl.h"
#include "dicom/ImageManager.h"
#include "platform/ui/Application.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MervantaUser.h"
#include "toolbox/MessageBoxes.h"

namespace app {

namespace {

constexpr int kUnlitIcon = 0;
constexpr int kLitIcon = 1;

// Runs one count query for a patient and gives its RESULT; the query stays open.
int runCount(data::Query& query, int patientnr) {
    query.Close();
    query.ParamByName(u"patientnr").SetAsInteger(patientnr);
    query.Open();
    return query.FieldByName(u"RESULT").AsInteger();
}

// A count box shows its number, coloured when there is at least one.
void showCount(ui::Panel& box, int count, ui::Color colour) {
    box.setCaption(platform::intToText(count));
    box.setColor(count >= 1 ? colour : ui::colors::Silver);
}

// Each count has its own handler, so that one table that cannot be read leaves only its own box as it was.
template <class CountFn>
void countInto(ui::Panel& box, ui::Color colour, const UString& failureText, CountFn count) {
    int result = 0;
    try {
        result = count();
    } catch (const std::exception& error) {
        toolbox::MVShowInfo(failureText + toolbox::errorText(error));
        return;
    }
    showCount(box, result, colour);
}

}  // namespace

void TKalvexFloaterFrm::RefreshPatient(const UString& number, bool importFlag) {
    UString requested = number;
    // The form "pnr=" comes from links that carry the number as a parameter; only the prefix's length is removed.
    if (requested.find(u"pnr=") != UString::npos) requested.erase(0, 4);
    PersonFound = true;
    RequestedPersonnr() = requested;
    CurrentPersonnr = normalisedPersonnr(requested);

    try {
        QGETPATNR.Close();
        QGETPATNR.ParamByName(u"personnr").SetAsString(u"%" + CurrentPersonnr + u"%");
        QGETPATNR.Open();
        if (BytlggtillpatientiBrisadirekt1.checked && QGETPATNR.RecordCount() == 0) {
            AddOrEditPersonFromT4ToTessel32(CurrentPersonnr, false);
            QGETPATNR.Close();
            QGETPATNR.Open();
        }

        const int rows = QGETPATNR.RecordCount();
        if (rows == 0) {
            showPatientBar(PatientBarState::Normal);
            patientName.setCaption(CurrentPersonnr);
            messagePanel.setCaption(u"Patienten finns ej i Tessel32");
            messagePanel.bringToFront();
            CoolTrayIcon1.setHint(messagePanel.caption());
            CoolTrayIcon1.setIconIndex(kUnlitIcon);
        } else if (rows >= 2) {
            showPatientBar(PatientBarState::Normal);
            CoolTrayIcon1.setIconIndex(kUnlitIcon);
            // The search value as sent, wildcards included: the user sees what matched more than one patient.
            patientName.setCaption(u"%" + CurrentPersonnr + u"%");
            messagePanel.setCaption(u"Det finns " + platform::intToText(rows) + u" pat med sökt persnr");
            messagePanel.bringToFront();
        } else {
            showOnePatient(importFlag);
        }
    } catch (const std::exception& error) {
        toolbox::MVShowInfo(u"Det gick inte att öppna tabellen KUNDER!\r\r" + toolbox::errorText(error));
    }
}

void TKalvexFloaterFrm::showOnePatient(bool importFlag) {
    CoolTrayIcon1.setIconIndex(kLitIcon);
    patientName.setCaption(QGETPATNR.FieldByName(u"F_RNAMN").AsString() + u" " +
                           QGETPATNR.FieldByName(u"EFTERNAMN").AsString());
    messagePanel.sendToBack();

    const int patientnr = QGETPATNR.FieldByName(u"PATIENTNR").AsInteger();
    showPatientBar(lockStateOf(patientnr));
    showCounts(patientnr, QGETPATNR.FieldByName(u"PERSONNR").AsString());
    writePatientHint();

    if (Visaformulrvidbyteavpatient1.checked) {
        show();
        bringToFront();
    }
    // A menu click, a tracking pass or a number from another floater may run here, a nested refresh included; the
    // direct switch then works on whatever the lookup holds afterwards.
    ui::application().processMessages();
    switchTesselDirectly(patientnr, importFlag);
}

TKalvexFloaterFrm::PatientBarState TKalvexFloaterFrm::lockStateOf(int patientnr) {
    QCHECKLOCKEDPATIENT.Close();
    QCHECKLOCKEDPATIENT.ParamByName(u"patientnr").SetAsInteger(patientnr);
    QCHECKLOCKEDPATIENT.ParamByName(u"kliniknr").SetAsInteger(toolbox::MervantaUser().CurrentKlinikNr);
    QCHECKLOCKEDPATIENT.Open();
    QCHECKLOCKEDPATIENT.First();

    if (QCHECKLOCKEDPATIENT.FieldByName(u"PATLOCKED").AsString() != u"T") return PatientBarState::Normal;
    // No unlocking row for this clinic, or one whose end has passed: the record stays locked here.
    const data::Field& kliniknr = QCHECKLOCKEDPATIENT.FieldByName(u"KLINIKNR");
    const data::Field& slutdatum = QCHECKLOCKEDPATIENT.FieldByName(u"SLUTDATUM");
    if (kliniknr.IsNull() || (!slutdatum.IsNull() && currentDateTime() > slutdatum.AsDateTime())) {
        return PatientBarState::Locked;
    }
    return PatientBarState::Unlocked;
}

void TKalvexFloaterFrm::showPatientBar(PatientBarState state) {
    switch (state) {
        case PatientBarState::Normal:
            patientBar.setColor(ui::colors::BtnFace);
            patientBarTitle.setFontColor(ui::colors::Black);
            patientBarTitle.setCaption(u"Aktuell patient:");
            return;
        case PatientBarState::Locked:
            patientBar.setColor(ui::colors::Red);
            patientBarTitle.setFontColor(ui::colors::White);
            patientBarTitle.setCaption(u"Låst patient:");
            return;
        case PatientBarState::Unlocked:
            patientBar.setColor(ui::colors::Green);
            patientBarTitle.setFontColor(ui::colors::White);
            patientBarTitle.setCaption(u"Upplåst patient:");
            return;
    }
}

void TKalvexFloaterFrm::showCounts(int patientnr, const UString& personnr) {
    countInto(dayNotesBox, ui::colors::Aqua, u"Det gick inte att kontrollera antal Daganteckningar!\r\r",
              [&] { return runCount(QANTALDAGANTS, patientnr); });
    countInto(consultantDayNotesBox, ui::colors::Yellow,
              u"Det gick inte att kontrollera antal Konsultdaganteckningar!\r\r",
              [&] { return runCount(QANTALKDAGANTS, patientnr); });
    countInto(lettersBox, ui::colors::Lime, u"Det gick inte att kontrollera antal Brev!\r\r",
              [&] { return runCount(QANTALREMISSER, patientnr); });
    countInto(imagesBox, ui::colors::Lime, u"Det gick inte att kontrollera antal Bilder!\r\r",
              [&] { return imageCount(patientnr, personnr); });
    countInto(registrationsBox, ui::colors::Lime, u"Det gick inte att kontrollera antal Registreringar!\r\r",
              [&] { return runCount(QANTALREG, patientnr); });
}

int TKalvexFloaterFrm::imageCount(int patientnr, const UString& personnr) {
    int stored = 0;
    if (!UseOnlyDicom) {
        stored = runCount(QANTALBILDER, patientnr);
        QANTALBILDER.Close();
    }
    return stored + dicom::DicomImageCount(personnr);
}

void TKalvexFloaterFrm::writePatientHint() {
    CoolTrayIcon1.setHint(patientName.caption() + u"\r" + u"Antal registreringar: " + registrationsBox.caption() +
                          u"\r" + u"Antal bilder: " + imagesBox.caption() + u"\r" + u"Antal daganteckningar: " +
                          dayNotesBox.caption() + u"\r" + u"Antal konsultdaganteckningar: " +
                          consultantDayNotesBox.caption());
}

}  // namespace app
