// A record database with the DICOM configuration tables on each backend (a SQLite file, a schema on the PostgreSQL
// test server), the in-memory platform for the registry and the boxes, and the toolbox query on a record
// connection, as the floater lends it to the image sources. Each test starts without an image manager.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"
#include "tests/toolbox/RecordDatabaseFixture.h"

namespace dicom::testing {

using platform::UString;

class ConfigurationTest : public toolbox::testing::RecordDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The two tables with every column a site may have; without `optionalColumns` the server table lacks
    // INCLUDEINBILDGRUPPERING, PATIENTIDTYPE, TOMSTRING and the size limits, and the folder table SUBDIRSSTYLE,
    // PATIENTIDTYPE and the size limits.
    void createTables(bool optionalColumns = true);
    // Adds a committed row: `columns` and `values` as SQL text ("LOPNR, SERVERNAMN", "1, 'PACS'").
    void insert(const UString& table, const UString& columns, const UString& values);
    // Column and SQL value ("'T'", "NULL", "104").
    using Columns = std::vector<std::pair<UString, UString>>;
    // A server row taking part in counts, with the given name and number at 127.0.0.1:4242; `columns` add columns or
    // replace those values.
    void insertServer(int lopnr, const UString& name, const Columns& columns = {});
    // A folder row taking part in counts and image grouping.
    void insertFolder(int lopnr, const UString& name, const UString& folder, const Columns& columns = {});

    struct RecordForm : ui::Form {
        RecordForm() : Form(nullptr, u"KalvexFloaterFrm", u"TKalvexFloaterFrm") {
            MVToolboxQuery.setConnection(&Database1);
        }
        data::Connection Database1{this, u"Database1"};
        data::Query MVToolboxQuery{this, u"MVToolboxQuery"};
    };
    RecordForm* form = nullptr;
};

}  // namespace dicom::testing
