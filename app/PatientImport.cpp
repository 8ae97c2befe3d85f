// The patient import: one patient of the dental practice system's database copied into KUNDER, added when the
// record database does not know the number and updated when any copied column differs.
#include <vector>

#include "app/MainUnit.h"
#include "app/PatientMapping.h"
#include "platform/Error.h"
#include "platform/data/Transactions.h"
#include "platform/ui/Dialogs.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"

namespace app {

namespace {

constexpr char16_t kImportFailed[] = u"Det gick inte att hämta personuppgifter från Kalvex!\r\r";
// The allocation gives -1 after its retries; a row stored with that number would collide with the next such
// failure and point at no real patient, so the import stops through its error path instead.
constexpr char16_t kNoPatientNumber[] =
    u"Inget nytt patientnummer kunde hämtas från FIELDCOUNTERS (Kunder, patientnr); patienten lades inte till.";

DentalPatient readDentalPatient(data::Query& T4PersonData) {
    DentalPatient patient;
    const auto text = [&](const char16_t* name) { return T4PersonData.FieldByName(name).AsString(); };
    patient.Active = T4PersonData.FieldByName(u"Active").AsBoolean();
    patient.Email = text(u"Email");
    patient.Title = text(u"Title");
    patient.FirstName = text(u"FirstName");
    patient.LastName = text(u"LastName");
    patient.BirthDate = T4PersonData.FieldByName(u"BirthDate").AsDateTime();
    patient.Sex = text(u"Sex");
    patient.Home = text(u"Home");
    patient.Work = text(u"Work");
    patient.Mobile = text(u"Mobile");
    patient.Address1 = text(u"Address1");
    patient.Address2 = text(u"Address2");
    patient.City = text(u"City");
    patient.PostalCode = text(u"PostalCode");
    return patient;
}

// The text columns after FODELSEDAG, in the order they are compared and written.
struct TextColumn {
    const char16_t* name;
    const UString* value;
};

std::vector<TextColumn> textColumnsAfterBirthDate(const KunderColumns& columns, const UString& address) {
    return {{u"KON", &columns.KON},         {u"ADRESS", &address},    {u"ORT", &columns.ORT},
            {u"POSTNR", &columns.POSTNR},   {u"TEL1", &columns.TEL1}, {u"TITEL", &columns.TITEL},
            {u"TEL1NOT", &columns.TEL1NOT}, {u"TEL2", &columns.TEL2}, {u"EMAIL", &columns.EMAIL},
            {u"AKTIV", &columns.AKTIV}};
}

// Exact comparison, letter case included: a corrected spelling is a change to copy.
bool rowEquals(data::Query& QKUNDER, const KunderColumns& columns) {
    if (QKUNDER.FieldByName(u"F_RNAMN").AsString() != columns.F_RNAMN) return false;
    if (QKUNDER.FieldByName(u"EFTERNAMN").AsString() != columns.EFTERNAMN) return false;
    if (!sameDateTime(QKUNDER.FieldByName(u"FODELSEDAG").AsDateTime(), columns.FODELSEDAG)) return false;
    const UString address = columns.ADRESS.value_or(UString());
    for (const TextColumn& column : textColumnsAfterBirthDate(columns, address)) {
        if (QKUNDER.FieldByName(column.name).AsString() != *column.value) return false;
    }
    return true;
}

// Writes the compared columns in the mapping's order. An insert leaves ADRESS out when both address lines are
// blank, so that the table's default stands; an update writes empty text there.
void writeColumns(data::Query& QKUNDER, const KunderColumns& columns, bool inserting) {
    QKUNDER.FieldByName(u"F_RNAMN").SetAsString(columns.F_RNAMN);
    QKUNDER.FieldByName(u"EFTERNAMN").SetAsString(columns.EFTERNAMN);
    QKUNDER.FieldByName(u"FODELSEDAG").SetAsDateTime(columns.FODELSEDAG);
    const UString address = columns.ADRESS.value_or(UString());
    for (const TextColumn& column : textColumnsAfterBirthDate(columns, address)) {
        if (inserting && column.value == &address && !columns.ADRESS) continue;
        QKUNDER.FieldByName(column.name).SetAsString(*column.value);
    }
}

}  // namespace

int TKalvexFloaterFrm::AddOrEditPersonFromT4ToTessel32(const UString& pnr, bool quietmode) {
    // In quiet mode (the batch) nothing is shown: every message becomes a line of the log list.
    const auto report = [&](const UString& text) {
        if (quietmode) {
            batchLog.addItem(text);
        } else {
            toolbox::MVShowInfo(text);
        }
    };
    const auto fail = [&](const std::exception& error) {
        showerrorlist = true;
        report(kImportFailed + toolbox::errorText(error));
    };

    int result = -1;
    const UString number = normalisedPersonnr(pnr);
    // Beginning the dental transaction is inside the guarded part too: a dental connection that has gone away is
    // one failed patient with its message, not an exception that escapes into whichever handler asked.
    try {
        data::beginUnlessOpen(T4Database);
        T4PersonData.Close();
        T4PersonData.ParamByName(u"personnr").SetAsString(number);
        T4PersonData.Open();
        T4PersonData.Last();
        T4PersonData.First();
        if (T4PersonData.RecordCount() == 0) {
            result = 0;
            report(u"Ingen patient med personnumret " + number + u" i Kalvex:s databas");
        } else {
            const KunderColumns columns = mapDentalPatient(readDentalPatient(T4PersonData));

            QKUNDER.Close();
            QKUNDER.ParamByName(u"personnr").SetAsString(number);
            data::beginUnlessOpen(Database1);
            QKUNDER.Open();
            QKUNDER.Last();
            QKUNDER.First();
            if (QKUNDER.RecordCount() > 0) {
                const int patientNr = QKUNDER.FieldByName(u"PATIENTNR").AsInteger();
                if (rowEquals(QKUNDER, columns)) {
                    if (quietmode) batchLog.addItem(u"Ingen förändring på " + number);
                    result = patientNr;
                } else if (!quietmode && Frgainnanpatientlggstill1.checked &&
                           ui::messageDlg(u"Patientens adressuppgifter har ändrats!\r\rVill du uppdatera Tessel32s "
                                          u"databas med uppgifter från Kalvex?",
                                          ui::DialogType::Confirmation, {ui::DialogButton::Yes, ui::DialogButton::No},
                                          ui::DialogButton::No) != ui::ModalResult::Yes) {
                    QKUNDER.Close();
                    data::rollBackIfOpen(T4Database);
                    data::rollBackIfOpen(Database1);
                    result = patientNr;
                } else {
                    QKUNDER.Edit();
                    writeColumns(QKUNDER, columns, false);
                    QKUNDER.Post();
                    QKUNDER.Close();
                    Database1.CommitTrans();
                    if (quietmode) batchLog.addItem(u"Uppdaterat " + number);
                    result = patientNr;
                }
            } else {
                // The number is committed on the counter connection while this transaction is open; the read above
                // holds nothing that could keep the row's insert below from being written (see data::Connection).
                QKUNDER.Append();
                const int patientNr = increaseCounterField(u"Kunder", u"patientnr");
                if (patientNr == -1) throw platform::Error(kNoPatientNumber);
                QKUNDER.FieldByName(u"PATIENTNR").SetAsInteger(patientNr);
                QKUNDER.FieldByName(u"PERSONNR").SetAsString(number);
                writeColumns(QKUNDER, columns, true);
                QKUNDER.Post();
                QKUNDER.Close();
                Database1.CommitTrans();
                result = patientNr;
            }
        }
    } catch (const std::exception& error) {
        // Whatever this patient changed is undone here: left open, the next patient's commit would write it while
        // the log says this one failed. A row left in edit or insert state goes with the close.
        result = -1;
        fail(error);
        QKUNDER.Close();
        try {
            data::rollBackIfOpen(Database1);
        } catch (const std::exception& rollbackError) {
            fail(rollbackError);
        }
    }

    // The dental database is only ever read; its transaction always ends here. A failure to end it does not undo
    // what was written to KUNDER, so the result stands, but the user (or the batch log) hears of it.
    try {
        data::rollBackIfOpen(T4Database);
    } catch (const std::exception& error) {
        fail(error);
    }
    return result;
}

}  // namespace app
