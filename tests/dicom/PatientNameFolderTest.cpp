// Folders laid out by the patient's names: the names come from KUNDER through a parameter, are remembered for the
// last number asked, and a failing lookup falls back to the number.
#include <gtest/gtest.h>

#include "dicom/DicomDirHandler.h"
#include "dicom/PatientNameLookup.h"
#include "tests/dicom/ConfigurationFixture.h"
#include "tests/dicom/DicomTestFiles.h"
#include "tests/support/TemporaryFolder.h"

namespace dicom::testing {
namespace {

class PatientNameFolderTest : public ConfigurationTest {
protected:
    // Two KUNDER rows, the second reachable only by FOREIGN_ID. The folder root is the temporary
    // folder with a trailing slash. Subdirsstyle 2 is the name-based layout the tests below check,
    // and names are looked up through the form's database connection.
    void SetUp() override {
        ConfigurationTest::SetUp();
        if (IsSkipped()) return;
        createTables();
        insert(u"KUNDER", u"PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN", u"1, '19121212-1212', 'Nils', 'Andersson-Lind'");
        insert(u"KUNDER", u"PATIENTNR, PERSONNR, FOREIGN_ID, F_RNAMN, EFTERNAMN",
               u"2, '19000101-0000', 'X-77', 'Åsa', 'Ek'");
        folder.dicomdirkatalog = platform::fromUtf8(files.path().string()) + u"/";
        folder.Subdirsstyle = 2;
        folder.AdoConnection = &form->Database1;
    }
    support::TemporaryFolder files;
    DicomDirHandler folder;
};

TEST_P(PatientNameFolderTest, TheFolderIsLastNameFirstNameAndNumberEachCutToEightCharacters) {
    struct Case {
        const char16_t* number;
        const char16_t* folder;
    };
    // Each part is cut to eight characters: "Andersson-Lind" becomes "Andersso" and
    // "19121212-1212" becomes "19121212". "X-77" loses its hyphen and is then short enough to
    // keep. The injected text is cut the same way, to "x' OR '1".
    const Case cases[] = {
        {u"19121212-1212", u"Andersso/Nils/19121212"},
        {u"191212121212", u"Andersso/Nils/19121212"},  // found by the hyphenated form too
        {u"X-77", u"Ek/Åsa/X77"},                      // by FOREIGN_ID
        {u"20200202-2020", u"//20200202"},             // not in KUNDER: both names empty
        {u"x' OR '1'='1", u"//x' OR '1"},              // a parameter, never SQL: no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.number));
        EXPECT_EQ(folder.PatientFolder(c.number), c.folder);
    }
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(PatientNameFolderTest, TheLastNumberAskedIsAnsweredFromMemory) {
    // The first lookup queries KUNDER. After the rows are deleted, the same number still gets its
    // names back, so the answer came from the remembered last result. A different number queries
    // again and finds nothing.
    EXPECT_EQ(LookupPatientName(&form->Database1, u"19121212-1212").firstName, u"Nils");
    db().execute(u"DELETE FROM KUNDER");
    EXPECT_EQ(LookupPatientName(&form->Database1, u"19121212-1212").lastName, u"Andersson-Lind")
        << "the same number again needs no query";
    EXPECT_EQ(LookupPatientName(&form->Database1, u"19000101-0000").firstName, u"")
        << "another number is asked for (and the deleted row is gone)";
}

TEST_P(PatientNameFolderTest, CountsTheFilesUnderTheNamedFolder) {
    // Two files lie under the patient's named folder, while c.dcm sits at the root outside it, so
    // the count is 2.
    writeTestImage(files.path() / "Andersso" / "Nils" / "19121212" / "a.dcm", TestImage{u"19121212-1212"});
    writeTestImage(files.path() / "Andersso" / "Nils" / "19121212" / "b.dcm", TestImage{u"191212121212"});
    writeTestImage(files.path() / "c.dcm", TestImage{u"19121212-1212"});
    EXPECT_EQ(folder.GetImageCount(u"19121212-1212"), 2);
}

TEST_P(PatientNameFolderTest, AFailingLookupSaysSoAndUsesTheNumber) {
    // A null connection makes the lookup fail. The Ok answer closes the error dialog. The fallback
    // is the number trimmed of blanks but otherwise whole: no name parts, no hyphen removed, no
    // eight-character cut.
    folder.AdoConnection = nullptr;
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(folder.PatientFolder(u" 19121212-1212 "), u"19121212-1212");
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(dialogs()[0].text.starts_with(u"Det gick inte att hämta information om patienten!\r\r"));
}

KF_DATA_BACKENDS(PatientNameFolderTest);

}  // namespace
}  // namespace dicom::testing
