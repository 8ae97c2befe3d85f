// The floater's databases at start-up and shut-down: the cipher, the record database twice, the site-wide
// switches, the dental practice system's database, and their end.
#include "app/MainUnit.h"
#include "platform/Error.h"
#include "platform/data/DataProviderConnection.h"
#include "toolbox/Connections.h"
#include "toolbox/CounterAllocation.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/QueryHelpers.h"
#include "toolbox/SharedObjects.h"

namespace app {

namespace {

UString connectionFailure(const UString& lead, const toolbox::TDBConnection& parts, const UString& error) {
    return lead + parts.ServerName + u": " + parts.Databasename + u" med användarnamnet " + parts.Username + u"\r\r" +
           error;
}

// Connects `connection` with an OLE DB connection string of a DataProvider file.
void connect(data::Connection& connection, const UString& oleDbConnectionString) {
    connection.close();
    data::openDataProvider(connection, oleDbConnectionString);
}

}  // namespace

bool TKalvexFloaterFrm::openRecordConnection(data::Connection& connection) {
    try {
        connect(connection, toolbox::MVConnectionString());
        return true;
    } catch (const platform::Error& error) {
        toolbox::MVShowInfo(connectionFailure(u"Det gick inte att ansluta till databasen ", toolbox::MVDBConnection(),
                                              error.message()));
        closeNow = true;
        return false;
    }
}

bool TKalvexFloaterFrm::openDentalConnection() {
    toolbox::MVOpenKalvexDataProvider(KalvexGlobUDL, KalvexGlobConnectionString, KalvexDBConnection);
    try {
        connect(T4Database, KalvexGlobConnectionString);
        return true;
    } catch (const platform::Error& error) {
        toolbox::MVShowInfo(
            connectionFailure(u"Det gick inte att ansluta till Kalvexdatabasen ", KalvexDBConnection, error.message()));
        closeNow = true;
        return false;
    }
}

bool TKalvexFloaterFrm::connectRecordDatabase() {
    cipher_ = std::make_unique<toolbox::TMVCipher>(Key);
    toolbox::setMVCipher(cipher_.get());

    // Without a usable record database string the floater still opens; every lookup then reports the failure.
    if (!toolbox::MVPrepareConnectionString(u"", u"")) return false;
    if (!openRecordConnection(Database1)) return false;
    if (!openRecordConnection(lopnrDatabase)) return false;

    toolboxQuery_ = std::make_unique<data::Query>(nullptr, u"MVToolboxQuery");
    toolboxQuery_->setConnection(&Database1);
    toolbox::setMVToolboxQuery(toolboxQuery_.get());
    return true;
}

void TKalvexFloaterFrm::readSchemaVersion() {
    if (GetDataText(u"DATABASE", u"VERSION") < 5) useOlderLettersCount();
}

void TKalvexFloaterFrm::readDicomSwitch() {
    UseOnlyDicom = GetDataText(u"DICOMSETTINGS", u"USEONLYDICOM") == 1;
}

void TKalvexFloaterFrm::closeDatabases() {
    // A connection that never opened has no transaction to restart; restarting it would only put an error box in
    // front of a floater that is closing after its start-up already reported why.
    try {
        for (data::Connection* connection : {&Database1, &T4Database}) {
            if (connection->connected()) toolbox::MVRestartTransaction(*connection);
        }
        Database1.close();
        T4Database.close();
        lopnrDatabase.close();
    } catch (const platform::Error&) {
        // The connections are being given up; the first failure ends this step, as there is nothing left to save.
    }
    toolbox::setMVToolboxQuery(nullptr);
    toolboxQuery_.reset();
    toolbox::setMVCipher(nullptr);
    cipher_.reset();
}

int TKalvexFloaterFrm::GetDataText(const UString& Header, const UString& Item) {
    return toolbox::GetDataText(IniData, Header, Item);
}

int TKalvexFloaterFrm::increaseCounterField(const UString& table, const UString& field) {
    return toolbox::increaseCounterField(lopnrQuery, table, field);
}

}  // namespace app
