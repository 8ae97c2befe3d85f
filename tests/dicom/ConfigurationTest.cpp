// LoadDicomHandlers on SQLite and PostgreSQL: every column and its encoding, the defaults of missing optional
// columns, the registry's per-workstation values, the matching of rows to sources, and the failures.
#include <gtest/gtest.h>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/ImageManager.h"
#include "dicom/ImageMultiHandler.h"
#include "dicom/LoadDicomHandlers.h"
#include "platform/Platform.h"
#include "platform/data/Transactions.h"
#include "tests/dicom/ConfigurationFixture.h"
#include "toolbox/RegistryStore.h"

namespace dicom::testing {
namespace {

// A missing fan-out source records a failure but returns a shared empty list, so the caller's size
// checks fail instead of dereferencing null.
std::vector<std::unique_ptr<ImageHandler>>& sources() {
    EXPECT_NE(GlobalMultiHandler(), nullptr);
    static std::vector<std::unique_ptr<ImageHandler>> none;
    return GlobalMultiHandler() ? GlobalMultiHandler()->Handlers() : none;
}

// at() throws on a bad index and a wrong class throws logic_error; gtest reports either exception
// as a failure of the running test.
template <typename Source>
Source& sourceAt(std::size_t index) {
    auto* source = dynamic_cast<Source*>(sources().at(index).get());
    if (!source) throw std::logic_error("another class of source");
    return *source;
}

// An empty subclass gives the parameterized tests a fixture name of their own for KF_DATA_BACKENDS
// at the end.
class DicomConfigurationTest : public ConfigurationTest {};

TEST_P(DicomConfigurationTest, AServerRowSetsEveryFieldFromItsColumnsAndTheRegistry) {
    createTables();
    // Registry values named after the server, "DICOMLocalAE-Rontgen 2" and "DICOMLocalPort-Rontgen
    // 2", are the per-workstation settings that the row's own values must yield to.
    toolbox::MVWriteToRegistry(u"DICOMSettings", u"DICOMLocalAE-Rontgen 2", u"KLINIK1");
    toolbox::MVWriteToRegistry(u"DICOMSettings", u"DICOMLocalPort-Rontgen 2", u"11113");
    insertServer(3, u"Rontgen 2",
                 {{u"FARG", u"255"},
                  {u"LOCALPORT", u"104"},
                  {u"PATIENTIDTYPE", u"'7'"},
                  {u"GETONLYTHUMBS", u"'M'"},
                  {u"IFMAXMOVE", u"'T'"},
                  {u"IFNOTHUMBGETIMAGE", u"'T'"},
                  {u"MAXMOVEITEMS", u"20"},
                  {u"TAG_QUERYLEVEL", u"2"},
                  {u"GETOBJEKTAS", u"1"},
                  {u"TOMSTRING", u"'-'"},
                  {u"MAXPIXELDATASIZERGB", u"5000"},
                  {u"MAXPIXELDATASIZERTG", u"6000"},
                  {u"INCLUDEINBILDGRUPPERING", u"'F'"}});
    LoadDicomHandlers();
    ASSERT_NE(DicomImageManager(), nullptr);
    ASSERT_EQ(sources().size(), 1u);
    const DicomHandler& server = sourceAt<DicomHandler>(0);
    EXPECT_EQ(server.servernamn, u"Rontgen 2");
    EXPECT_EQ(server.uniktnr, 3);
    EXPECT_EQ(server.color, 255u);
    EXPECT_EQ(server.localAe, u"KLINIK1");
    // 11113 from the registry wins over the row's LOCALPORT of 104.
    EXPECT_EQ(server.localport, 11113);
    EXPECT_EQ(server.AdoConnection, &form->Database1);
    EXPECT_TRUE(server.AutoConnect);
    EXPECT_EQ(server.remoteAe, u"ARCHIVE");
    EXPECT_EQ(server.peer, u"127.0.0.1");
    EXPECT_EQ(server.port, 4242);
    EXPECT_TRUE(server.MervantaPACS);
    // PATIENTIDTYPE '7' gives both the pidBoth type and MervantaPACS, and GETONLYTHUMBS 'M' gives
    // ttEndastInfo.
    EXPECT_EQ(server.PatientIdType, pidBoth);
    EXPECT_EQ(server.ThumbType, ttEndastInfo);
    EXPECT_TRUE(server.ifmaxmove);
    EXPECT_TRUE(server.Ifnothumbgetimage);
    EXPECT_EQ(server.maxmoveitems, 20);
    EXPECT_EQ(server.querylevel, 2);
    EXPECT_EQ(server.getAllObjectsAtOnce, 1);
    EXPECT_EQ(server.searchtomstring, u"-");
    EXPECT_EQ(server.MAXPIXELDATASIZERGB, 5000);
    EXPECT_EQ(server.MAXPIXELDATASIZERTG, 6000);
    EXPECT_FALSE(server.IncludeInBildGruppering);
    EXPECT_FALSE(server.IncludeInMove);  // INCLUDEINMOVE "F"
    EXPECT_FALSE(server.DoStore);
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(DicomConfigurationTest, AFolderRowSetsItsFieldsAndItsFolderEndsInADelimiter) {
    createTables();
    insertFolder(
        1, u"Sensor", u"/data/sensor",
        {{u"FARG", u"16711680"}, {u"SUBDIRSSTYLE", u"2"}, {u"GETONLYTHUMBS", u"'T'"}, {u"PATIENTIDTYPE", u"'6'"}});
    // A folder with a trailing "/" keeps it, and the one without gets one: "/data/sensor" becomes
    // "/data/sensor/".
    insertFolder(2, u"Pano", u"/data/pano/", {{u"PATIENTIDSUBDIRS", u"'T'"}, {u"SUBDIRSSTYLE", u"NULL"}});
    // A lowercase 't' in PATIENTIDSUBDIRS leaves Subdirsstyle at 0, while 'T' on the folder above
    // gives 1.
    insertFolder(3, u"Intra", u"/data/intra", {{u"PATIENTIDSUBDIRS", u"'t'"}});
    LoadDicomHandlers();
    ASSERT_EQ(sources().size(), 3u);
    const DicomDirHandler& sensor = sourceAt<DicomDirHandler>(0);
    EXPECT_EQ(sensor.dicomdirkatalog, u"/data/sensor/");
    EXPECT_EQ(sensor.color, 16711680u);
    EXPECT_EQ(sensor.Subdirsstyle, 2);
    EXPECT_EQ(sensor.ThumbType, ttEndastThumbnail);
    EXPECT_EQ(sensor.PatientIdType, 6) << "a folder keeps the value; 5 and above mean nothing special";
    EXPECT_FALSE(sensor.MervantaPACS);
    EXPECT_TRUE(sensor.IncludeInBildGruppering);
    EXPECT_EQ(sensor.AdoConnection, &form->Database1);
    EXPECT_EQ(sourceAt<DicomDirHandler>(1).dicomdirkatalog, u"/data/pano/");
    EXPECT_EQ(sourceAt<DicomDirHandler>(1).Subdirsstyle, 1) << "SUBDIRSSTYLE NULL: PATIENTIDSUBDIRS decides";
    EXPECT_EQ(sourceAt<DicomDirHandler>(2).Subdirsstyle, 0) << "flags are compared exactly";
}

TEST_P(DicomConfigurationTest, OnlyRowsWithOneOfTheThreeFlagsBecomeSources) {
    createTables();
    struct Case {
        const char16_t* flags;  // AUTOCONNECT, INCLUDEINMOVE, DOSTORE
        bool source;
        bool counted;
    };
    // Only an exact 'T' in any of the three flags makes a source, and only AUTOCONNECT 'T' sets
    // AutoConnect. Lowercase 't', 'x', an empty string and NULL make none.
    const Case cases[] = {
        {u"'T', 'F', 'F'", true, true},   {u"'F', 'T', 'F'", true, false}, {u"'F', 'F', 'T'", true, false},
        {u"'F', 'F', 'F'", false, false}, {u"'t', 'x', ''", false, false}, {u"NULL, NULL, NULL", false, false},
    };
    // lopnr fills SORTIX, LOPNR and the name, so each expected source can be matched by uniktnr.
    int lopnr = 0;
    for (const Case& c : cases) {
        ++lopnr;
        insert(u"DICOMSERVERS", u"SORTIX, LOPNR, SERVERNAMN, AUTOCONNECT, INCLUDEINMOVE, DOSTORE",
               platform::intToText(lopnr) + u", " + platform::intToText(lopnr) + u", 'S" + platform::intToText(lopnr) +
                   u"', " + c.flags);
    }
    LoadDicomHandlers();
    // Sources come in table order, and `next` advances only on cases that expect one, so a missing
    // or extra source shows up as a wrong uniktnr or a wrong final size.
    std::size_t next = 0;
    lopnr = 0;
    for (const Case& c : cases) {
        ++lopnr;
        SCOPED_TRACE(platform::toUtf8(c.flags));
        if (!c.source) continue;
        ASSERT_LT(next, sources().size());
        EXPECT_EQ(sources()[next]->uniktnr, lopnr);
        EXPECT_EQ(sources()[next]->AutoConnect, c.counted);
        ++next;
    }
    EXPECT_EQ(sources().size(), next);
}

TEST_P(DicomConfigurationTest, PatientIdTypeAndThumbnailKindAreDecoded) {
    createTables();
    struct Case {
        const char16_t* patientIdType;
        const char16_t* thumbs;
        std::uint8_t idType;
        bool pacs;
        TThumbTypes thumbType;
    };
    // '0' and '5' give the same type, and so do '1' and '6', with PACS set from 5 upward; '12'
    // gives 7 with PACS. Unparsed text and NULL give pidMedBindestreck. For thumbnails only an
    // exact 'T' or 'M' differs from ttHelaBilden.
    const Case cases[] = {
        {u"'0'", u"'F'", pidMedBindestreck, false, ttHelaBilden},
        {u"'1'", u"'T'", pidUtanBindestreck, false, ttEndastThumbnail},
        {u"'6'", u"'M'", pidUtanBindestreck, true, ttEndastInfo},
        {u"'5'", u"'x'", pidMedBindestreck, true, ttHelaBilden},
        {u"'abc'", u"'m'", pidMedBindestreck, false, ttHelaBilden},
        {u"NULL", u"NULL", pidMedBindestreck, false, ttHelaBilden},
        {u"'3'", u"''", 3, false, ttHelaBilden},
        {u"'12'", u"'T'", 7, true, ttEndastThumbnail},
    };
    int lopnr = 0;
    for (const Case& c : cases) {
        ++lopnr;
        insertServer(lopnr, u"S" + platform::intToText(lopnr),
                     {{u"PATIENTIDTYPE", c.patientIdType}, {u"GETONLYTHUMBS", c.thumbs}});
    }
    LoadDicomHandlers();
    ASSERT_EQ(sources().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(platform::toUtf8(cases[i].patientIdType));
        const DicomHandler& server = sourceAt<DicomHandler>(i);
        EXPECT_EQ(server.PatientIdType, cases[i].idType);
        EXPECT_EQ(server.MervantaPACS, cases[i].pacs);
        EXPECT_EQ(server.ThumbType, cases[i].thumbType);
    }
}

TEST_P(DicomConfigurationTest, MissingOptionalColumnsAndNullsGiveTheDefaults) {
    // The tables without optional columns hold a server row of NULLs apart from its flags, and a
    // folder row with a NULL DICOMDIR.
    createTables(false);
    insert(u"DICOMSERVERS",
           u"SORTIX, LOPNR, SERVERNAMN, AUTOCONNECT, INCLUDEINMOVE, DOSTORE, LOCALPORT, SERVERPORT, MAXMOVEITEMS",
           u"NULL, 1, NULL, 'T', 'F', 'T', NULL, NULL, NULL");
    insert(u"DICOMDIRS", u"SORTIX, LOPNR, SERVERNAMN, AUTOCONNECT, DICOMDIR, PATIENTIDSUBDIRS",
           u"NULL, 2, 'Sensor', 'T', NULL, 'T'");
    LoadDicomHandlers();
    ASSERT_EQ(sources().size(), 2u);
    const DicomHandler& server = sourceAt<DicomHandler>(0);
    EXPECT_EQ(server.servernamn, u"");
    EXPECT_EQ(server.localAe, u"ERROR") << "neither registry value exists";
    EXPECT_EQ(server.localport, 0);
    EXPECT_EQ(server.port, 0);
    EXPECT_EQ(server.PatientIdType, pidMedBindestreck);
    // With TOMSTRING missing, the search string defaults to a single backslash.
    EXPECT_EQ(server.searchtomstring, u"\\");
    EXPECT_TRUE(server.IncludeInBildGruppering) << "without INCLUDEINBILDGRUPPERING";
    EXPECT_TRUE(server.IncludeInMove) << "without INCLUDEINBILDGRUPPERING, whatever INCLUDEINMOVE holds";
    EXPECT_FALSE(server.DoStore) << "unchanged without INCLUDEINBILDGRUPPERING";
    const DicomDirHandler& folder = sourceAt<DicomDirHandler>(1);
    EXPECT_EQ(folder.Subdirsstyle, 1);
    EXPECT_EQ(folder.PatientIdType, 0);
    // A NULL folder still gets its delimiter, leaving just the path separator.
    EXPECT_EQ(folder.dicomdirkatalog, UString(1, platform::fileSystem().pathSeparator()));
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(DicomConfigurationTest, TheLocalTitleAndPortFallBackAsTheRegistryHasThem) {
    createTables();
    toolbox::MVWriteToRegistry(u"DICOMSettings", u"DICOMLocalAE", u"FLOATER");
    // "11x2" is not a number, so PACS keeps its row's 104. PACS has no per-server title, so the
    // general DICOMLocalAE value "FLOATER" is used.
    toolbox::MVWriteToRegistry(u"DICOMSettings", u"DICOMLocalPort-PACS", u"11x2");
    toolbox::MVWriteToRegistry(u"DICOMSettings", u"DICOMLocalPort-pacs2", u"2000");
    insertServer(1, u"PACS", {{u"LOCALPORT", u"104"}});
    insertServer(2, u"PACS2", {{u"LOCALPORT", u"105"}});
    LoadDicomHandlers();
    ASSERT_EQ(sources().size(), 2u);
    EXPECT_EQ(sourceAt<DicomHandler>(0).localAe, u"FLOATER");
    EXPECT_EQ(sourceAt<DicomHandler>(0).localport, 104) << "a per-server port with letters is not used";
    // Registry value names do not depend on letter case on Windows.
    EXPECT_EQ(sourceAt<DicomHandler>(1).localport, 2000);
}

TEST_P(DicomConfigurationTest, RowsFindTheirSourceByNameInAnyCaseAndNumberAndNothingIsRemoved) {
    createTables();
    insertServer(1, u"pacs", {{u"SERVERADDRESS", u"'first'"}});
    insert(u"DICOMSERVERS", u"SORTIX, LOPNR, SERVERNAMN, AUTOCONNECT, INCLUDEINMOVE, DOSTORE, SERVERADDRESS",
           u"2, 1, 'PACS', 'F', 'F', 'F', 'second'");
    insertFolder(1, u"Pacs", u"/data");  // the server's name and number: no folder source, nothing changed
    LoadDicomHandlers();
    ASSERT_EQ(sources().size(), 1u);
    EXPECT_EQ(sourceAt<DicomHandler>(0).peer, u"second") << "the later row updates the same source";
    EXPECT_EQ(sourceAt<DicomHandler>(0).servernamn, u"PACS");
    // The update clears AutoConnect, but the source is not removed.
    EXPECT_FALSE(sourceAt<DicomHandler>(0).AutoConnect);

    db().execute(u"DELETE FROM DICOMSERVERS");
    data::rollBackIfOpen(form->Database1);  // a new reading sees the committed change
    insertServer(7, u"NEW");
    LoadDicomHandlers();
    // Old source plus new row: the reading adds and updates sources but never removes one.
    ASSERT_EQ(sources().size(), 2u) << "the old source stays, the new row is appended";
    EXPECT_EQ(sources()[1]->servernamn, u"NEW");
}

TEST_P(DicomConfigurationTest, AnErrorStopsTheReadingNamesTheLastServerAndMakesNoManager) {
    createTables();
    insertServer(1, u"Good");
    insertServer(2, u"Broken", {{u"SERVERPORT", u"'x104'"}});
    insertServer(3, u"After");
    insertFolder(4, u"Folder", u"/data");
    // Each modal dialog uses one queued answer, so one is queued for the error message before the
    // reading.
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    LoadDicomHandlers();
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(dialogs()[0].text.starts_with(u"An error occurred while connecting to DICOM-server Broken!\r\r"))
        << platform::toUtf8(dialogs()[0].text);
    // The message is longer than its fixed opening, so the error's own text follows the server
    // name.
    EXPECT_GT(dialogs()[0].text.size(), std::u16string_view(u"An error occurred while connecting to DICOM-server "
                                                            u"Broken!\r\r")
                                            .size());
    EXPECT_EQ(DicomImageManager(), nullptr);
    ASSERT_NE(GlobalMultiHandler(), nullptr);
    // Good and Broken are read; After and Folder are never reached.
    ASSERT_EQ(sources().size(), 2u) << "the rows before stay; the rows after and the folders are not read";
    EXPECT_EQ(sources()[0]->servernamn, u"Good");

    // The next count reads again from a new, empty fan-out source.
    db().execute(u"UPDATE DICOMSERVERS SET SERVERPORT = '104' WHERE LOPNR = 2");
    data::rollBackIfOpen(form->Database1);
    LoadDicomHandlers();
    ASSERT_NE(DicomImageManager(), nullptr);
    // Four rows give four sources, so the two kept from the failed reading are not added twice.
    EXPECT_EQ(sources().size(), 4u);
}

TEST_P(DicomConfigurationTest, AMissingTableOrRequiredColumnStopsTheReading) {
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    // With the tables missing, the message comes from the failed query and no source is read.
    LoadDicomHandlers();  // no tables at all: the query's own message, and nothing more
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(dialogs()[0].text.starts_with(u"Det gick inte att utföra SQL-frågan: SELECT * FROM DICOMSERVERS"))
        << platform::toUtf8(dialogs()[0].text);
    EXPECT_EQ(DicomImageManager(), nullptr);

    // This rolls back what the failed query left open on the form's connection before the table is
    // created and read again.
    data::rollBackIfOpen(form->Database1);
    // Only the six columns a row needs to become a source, so the reading stops at the first
    // missing column it reads, FARG.
    db().execute(
        u"CREATE TABLE DICOMSERVERS (SORTIX INTEGER, LOPNR INTEGER, SERVERNAMN VARCHAR(50), AUTOCONNECT "
        u"VARCHAR(1), INCLUDEINMOVE VARCHAR(1), DOSTORE VARCHAR(1))");
    insert(u"DICOMSERVERS", u"SORTIX, LOPNR, SERVERNAMN, AUTOCONNECT, INCLUDEINMOVE, DOSTORE",
           u"1, 1, 'Short', 'T', 'F', 'F'");
    // A second answer is queued because the first was used by the earlier dialog.
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    LoadDicomHandlers();
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_TRUE(dialogs()[1].text.starts_with(u"An error occurred while connecting to DICOM-server Short!\r\r"))
        << platform::toUtf8(dialogs()[1].text);
    EXPECT_NE(dialogs()[1].text.find(u"FARG"), UString::npos) << "the missing column is named";
    EXPECT_EQ(DicomImageManager(), nullptr);
}

TEST_P(DicomConfigurationTest, WithoutRowsTheCountIsZeroAndTheTablesAreReadOnEveryCount) {
    createTables();
    // An empty table still creates the manager, and the count for the given number is 0.
    EXPECT_EQ(DicomImageCount(u"19121212-1212"), 0);
    ASSERT_NE(DicomImageManager(), nullptr);
    EXPECT_TRUE(sources().empty());
    // A row added later is found by the next count, as the empty list makes the fan-out read again.
    insertFolder(1, u"Later", u"/nonexistent/folder");
    data::rollBackIfOpen(form->Database1);
    EXPECT_EQ(DicomImageCount(u"19121212-1212"), 0);
    EXPECT_EQ(sources().size(), 1u);
    EXPECT_TRUE(dialogs().empty()) << "a missing folder is no error";
}

KF_DATA_BACKENDS(DicomConfigurationTest);

}  // namespace
}  // namespace dicom::testing
