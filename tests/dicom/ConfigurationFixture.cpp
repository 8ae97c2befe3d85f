/*
 * Builds the fixture's DICOM configuration on top of the record database test: the two source
 * tables and KUNDER, and rows made from SQL text. SetUp clears the image sources and the
 * remembered patient name, creates a RecordForm, connects its Database1 and lends its
 * MVToolboxQuery to the toolbox; TearDown clears the same state before the base class closes the
 * database. insertServer and insertFolder start from default column values, apply each test's
 * overrides through merged, and turn the pairs into one INSERT through insertRow and insert.
 */
#include "tests/dicom/ConfigurationFixture.h"

#include <algorithm>

#include "dicom/ImageManager.h"
#include "dicom/PatientNameLookup.h"
#include "platform/ui/Application.h"
#include "toolbox/SharedObjects.h"

namespace dicom::testing {

void ConfigurationTest::SetUp() {
    RecordDatabaseTest::SetUp();
    // A skipped backend leaves no form, so the rest of SetUp must not run; TearDown's resets do
    // not use the form.
    if (IsSkipped()) return;
    resetImageSourcesForTests();
    forgetPatientNameForTests();
    form = &ui::application().createForm<RecordForm>();
    // The query was pointed at Database1 in RecordForm's constructor, so it is handed to the
    // toolbox only after that connection is connected.
    connect(form->Database1);
    toolbox::setMVToolboxQuery(&form->MVToolboxQuery);
}

void ConfigurationTest::TearDown() {
    // The sources hold the record connection; they go before it.
    resetImageSourcesForTests();
    forgetPatientNameForTests();
    RecordDatabaseTest::TearDown();
}

// Without optional columns the server table has 17 columns and the folder table 12; with them, 22
// and 16. KUNDER is created either way.
void ConfigurationTest::createTables(bool optionalColumns) {
    // The optional text starts with ", " so it follows the last fixed column, just before the
    // closing parenthesis.
    const UString serverOptional = optionalColumns ? UString(
                                                         u", INCLUDEINBILDGRUPPERING VARCHAR(1), PATIENTIDTYPE "
                                                         u"VARCHAR(10), TOMSTRING VARCHAR(10), "
                                                         u"MAXPIXELDATASIZERGB INTEGER, MAXPIXELDATASIZERTG INTEGER")
                                                   : UString();
    db().execute(
        u"CREATE TABLE DICOMSERVERS (SORTIX INTEGER, LOPNR INTEGER, SERVERNAMN VARCHAR(50), FARG INTEGER, "
        u"AUTOCONNECT VARCHAR(1), INCLUDEINMOVE VARCHAR(1), DOSTORE VARCHAR(1), LOCALPORT INTEGER, "
        u"REMOTEAE VARCHAR(16), SERVERADDRESS VARCHAR(100), SERVERPORT VARCHAR(10), GETONLYTHUMBS "
        u"VARCHAR(1), IFMAXMOVE VARCHAR(1), IFNOTHUMBGETIMAGE VARCHAR(1), MAXMOVEITEMS INTEGER, "
        u"TAG_QUERYLEVEL INTEGER, GETOBJEKTAS INTEGER" +
        serverOptional + u")");
    const UString folderOptional = optionalColumns ? UString(
                                                         u", SUBDIRSSTYLE INTEGER, PATIENTIDTYPE VARCHAR(10), "
                                                         u"MAXPIXELDATASIZERGB INTEGER, MAXPIXELDATASIZERTG INTEGER")
                                                   : UString();
    db().execute(
        u"CREATE TABLE DICOMDIRS (SORTIX INTEGER, LOPNR INTEGER, SERVERNAMN VARCHAR(50), FARG INTEGER, "
        u"AUTOCONNECT VARCHAR(1), DICOMDIR VARCHAR(260), PATIENTIDSUBDIRS VARCHAR(1), GETONLYTHUMBS "
        u"VARCHAR(1), IFNOTHUMBGETIMAGE VARCHAR(1), INCLUDEINBILDGRUPPERING VARCHAR(1), INCLUDEINMOVE "
        u"VARCHAR(1), DOSTORE VARCHAR(1)" +
        folderOptional + u")");
    db().execute(
        u"CREATE TABLE KUNDER (PATIENTNR INTEGER, PERSONNR VARCHAR(20), FOREIGN_ID VARCHAR(20), F_RNAMN "
        u"VARCHAR(50), EFTERNAMN VARCHAR(50))");
}

// The text is joined as given, with no quoting or escaping, so values must already be SQL
// literals: insert(u"DICOMSERVERS", u"LOPNR", u"'x'") runs INSERT INTO DICOMSERVERS (LOPNR) VALUES
// ('x').
void ConfigurationTest::insert(const UString& table, const UString& columns, const UString& values) {
    db().execute(u"INSERT INTO " + table + u" (" + columns + u") VALUES (" + values + u")");
}

namespace {

// The defaults with `overrides` applied (replaced in place, or added at the end).
ConfigurationTest::Columns merged(ConfigurationTest::Columns defaults, const ConfigurationTest::Columns& overrides) {
    // Names are compared exactly, so "farg" would be added beside a default "FARG". If the
    // overrides name a column twice, the first is appended and the second then replaces it.
    for (const auto& [column, value] : overrides) {
        auto same = std::find_if(defaults.begin(), defaults.end(), [&](const auto& c) { return c.first == column; });
        if (same != defaults.end()) {
            same->second = value;
        } else {
            defaults.emplace_back(column, value);
        }
    }
    return defaults;
}

void insertRow(ConfigurationTest& test, const UString& table, const ConfigurationTest::Columns& columns) {
    UString names;
    UString values;
    for (const auto& [column, value] : columns) {
        names += (names.empty() ? u"" : u", ") + column;
        values += (values.empty() ? u"" : u", ") + value;
    }
    test.insert(table, names, values);
}

}  // namespace

// The number fills both SORTIX and LOPNR, so rows sort in number order. For example,
// insertServer(2, u"Broken", {{u"SERVERPORT", u"'x104'"}}) replaces the default port and keeps the
// other eight defaults in their order.
void ConfigurationTest::insertServer(int lopnr, const UString& name, const Columns& columns) {
    const UString number = platform::intToText(lopnr);
    insertRow(*this, u"DICOMSERVERS",
              merged({{u"SORTIX", number},
                      {u"LOPNR", number},
                      {u"SERVERNAMN", u"'" + name + u"'"},
                      {u"AUTOCONNECT", u"'T'"},
                      {u"INCLUDEINMOVE", u"'F'"},
                      {u"DOSTORE", u"'F'"},
                      {u"REMOTEAE", u"'ARCHIVE'"},
                      {u"SERVERADDRESS", u"'127.0.0.1'"},
                      {u"SERVERPORT", u"'4242'"}},
                     columns));
}

// The folder goes in as given, with no delimiter added; the tests expect any trailing delimiter to
// come from the loader.
void ConfigurationTest::insertFolder(int lopnr, const UString& name, const UString& folder, const Columns& columns) {
    const UString number = platform::intToText(lopnr);
    insertRow(*this, u"DICOMDIRS",
              merged({{u"SORTIX", number},
                      {u"LOPNR", number},
                      {u"SERVERNAMN", u"'" + name + u"'"},
                      {u"AUTOCONNECT", u"'T'"},
                      {u"INCLUDEINMOVE", u"'F'"},
                      {u"DOSTORE", u"'F'"},
                      {u"INCLUDEINBILDGRUPPERING", u"'T'"},
                      {u"DICOMDIR", u"'" + folder + u"'"}},
                     columns));
}

}  // namespace dicom::testing
