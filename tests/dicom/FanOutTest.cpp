// The fan-out over the configured sources: who takes part, the passes by PatientIdType, how answers are combined,
// and a failing source that costs its own share and one message while the others still answer.
#include <gtest/gtest.h>

#include <functional>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/ImageMultiHandler.h"
#include "platform/Error.h"
#include "platform/memory/MemoryPlatform.h"
#include "tests/dicom/DicomTestFiles.h"
#include "tests/support/TemporaryFolder.h"

namespace dicom::testing {
namespace {

using platform::UString;

// A folder source whose answers the test gives, recording the patient ids it is asked with.
class ScriptedFolder : public DicomDirHandler {
public:
    // AutoConnect is set so the source takes part in counts by default; a test must turn it off to
    // leave a source out.
    explicit ScriptedFolder(std::function<int(const UString&)> count) : count_(std::move(count)) { AutoConnect = true; }
    // Records the id before answering, so a test can check which forms of the number each pass
    // used; the answer comes from the test's function.
    int GetImageCount(const UString& patientId) override {
        asked.push_back(patientId);
        return count_(patientId);
    }
    // Whatever the type, grouping flag or count, this answers with exactly one empty image, so the
    // size of a combined list counts the sources that were asked.
    ImageList GetImages(ImageFetchThread*, const UString& patientId, const UString&, bool, int) override {
        asked.push_back(patientId);
        ImageList one;
        one.push_back(std::make_unique<DicomImageData>(this, CoCDicomDataSet::Create()));
        return one;
    }
    std::unique_ptr<BasicImageData> GetImage(const UString& patientId, const UString&, const UString&,
                                             const UString&) override {
        asked.push_back(patientId);
        // A null answer means "not here", which lets the multi-handler move on to the next source.
        if (!hasImage) return nullptr;
        return std::make_unique<DicomImageData>(this, CoCDicomDataSet::Create());
    }
    std::vector<UString> asked;
    bool hasImage = false;

private:
    std::function<int(const UString&)> count_;
};

class FanOutTest : public ::testing::Test {
protected:
    // The multi-handler owns the new source; the returned reference stays valid only while the
    // source is still in Handlers(), so clearing the list ends it.
    template <typename Source, typename... Args>
    Source& add(Args&&... args) {
        multi.Handlers().push_back(std::make_unique<Source>(std::forward<Args>(args)...));
        return static_cast<Source&>(*multi.Handlers().back());
    }
    const std::vector<ui::RecordedDialog>& dialogs() const { return memory.widgetset.dialogs(); }

    // The in-memory platform records every dialog and plays back the answers queued with
    // answerNextDialog, so a modal message does not block the test.
    platform::MemoryPlatform memory;
    ImageMultiHandler multi;
};

TEST_F(FanOutTest, EachSourceIsAskedInTheFormsItsPatientIdTypeNames) {
    struct Case {
        std::uint8_t idType;
        std::vector<UString> asked;
    };
    const Case cases[] = {
        {pidMedBindestreck, {u"19121212-1212"}},
        {pidUtanBindestreck, {u"191212121212"}},
        {pidBoth, {u"19121212-1212", u"191212121212"}},
        {6, {u"19121212-1212"}},  // a value the enumeration does not name: once, unchanged
    };
    // Each case clears the list and adds one fresh source, so the ids recorded by an earlier case
    // cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.idType});
        multi.Handlers().clear();
        // The 13-character hyphenated form counts 2 and the 12-character plain form counts 1, so
        // the total shows which forms were asked: a pidBoth source gives 2 + 1 = 3.
        ScriptedFolder& source = add<ScriptedFolder>([](const UString& id) { return id.size() == 13 ? 2 : 1; });
        source.PatientIdType = c.idType;
        const int count = multi.GetImageCount(u"19121212-1212");
        EXPECT_EQ(source.asked, c.asked);
        int expected = 0;
        for (const UString& id : c.asked) expected += id.size() == 13 ? 2 : 1;
        EXPECT_EQ(count, expected) << "both passes of a pidBoth source add up";
    }
}

// The second source, with AutoConnect off, is left out of the count even though
// IncludeInBildGruppering is set, so the total is the first source's 3 rather than 103.
TEST_F(FanOutTest, OnlySourcesThatTakePartAreAsked) {
    ScriptedFolder& counted = add<ScriptedFolder>([](const UString&) { return 3; });
    ScriptedFolder& notCounted = add<ScriptedFolder>([](const UString&) { return 100; });
    notCounted.AutoConnect = false;
    notCounted.IncludeInBildGruppering = true;
    EXPECT_EQ(multi.GetImageCount(u"19121212-1212"), 3);
    EXPECT_TRUE(notCounted.asked.empty());

    // With grouping asked for, the flags are reversed: only the source with
    // IncludeInBildGruppering is asked and it gives the one image.
    counted.IncludeInBildGruppering = false;
    EXPECT_EQ(multi.GetImages(nullptr, u"19121212-1212", u"", true, 0).size(), 1u)
        << "for image grouping, IncludeInBildGruppering decides";
    EXPECT_EQ(notCounted.asked.size(), 1u);
    EXPECT_EQ(multi.GetImages(nullptr, u"19121212-1212", u"", false, 0).size(), 1u);
}

TEST_F(FanOutTest, TheFirstSourceWithTheImageEndsTheSearch) {
    ScriptedFolder& without = add<ScriptedFolder>([](const UString&) { return 0; });
    ScriptedFolder& with = add<ScriptedFolder>([](const UString&) { return 0; });
    ScriptedFolder& later = add<ScriptedFolder>([](const UString&) { return 0; });
    // IncludeInMove is set on every source so all three may be searched for a single image.
    for (ScriptedFolder* source : {&without, &with, &later}) source->IncludeInMove = true;
    with.hasImage = later.hasImage = true;
    // With pidBoth the first source is asked in both forms, twice in all, before the search moves
    // on to the second source.
    without.PatientIdType = pidBoth;
    std::unique_ptr<BasicImageData> found = multi.GetImage(u"19121212-1212", u"2.25.1", u"", u"");
    ASSERT_NE(found, nullptr);
    // Handler() names the source that made the record, which shows the second source ended the
    // search and the third was never reached.
    EXPECT_EQ(dynamic_cast<MvImageData&>(*found).Handler(), &with);
    EXPECT_EQ(without.asked.size(), 2u);
    EXPECT_TRUE(later.asked.empty());
}

TEST_F(FanOutTest, AFailingSourceCostsItsShareAndOneMessage) {
    // The first pass throws, so the second form of a pidBoth source is never tried and the source
    // adds nothing to the total.
    ScriptedFolder& failing =
        add<ScriptedFolder>([](const UString&) -> int { throw platform::Error(u"Association Request Failed"); });
    failing.PatientIdType = pidBoth;
    failing.dicomdirkatalog = u"/mnt/xray/";
    failing.servernamn = u"Röntgen";
    add<ScriptedFolder>([](const UString&) { return 3; });
    // One Ok is queued for the single message, whose text joins dicomdirkatalog and servernamn
    // with " - " and then gives the error text.
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(multi.GetImageCount(u"19121212-1212"), 3);
    EXPECT_EQ(failing.asked.size(), 1u) << "a failure ends the source: its second pass is not asked";
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].text,
              u"Det gick inte att ansluta till DICOM-servern: /mnt/xray/ - Röntgen\r\rAssociation Request "
              u"Failed\r\rDetta innebär att patienten kan ha fler bilder som inte syns just nu");
}

TEST_F(FanOutTest, AServerThatRefusesIsNamedByAddressAndTitleWhileAFolderStillCounts) {
    support::TemporaryFolder files;
    for (const char* name : {"a.dcm", "b.dcm", "c.dcm"})
        writeTestImage(files.path() / name, TestImage{u"19121212-1212"});
    // A real network source beside a real folder: its failure message names peer and remoteAe, and
    // the folder's three files still make the total.
    DicomHandler& server = add<DicomHandler>();
    server.AutoConnect = true;
    server.peer = u"127.0.0.1";
    server.port = 9;  // discard: nobody listens there
    server.remoteAe = u"ARKIV";
    server.localAe = u"FLOATER";
    DicomDirHandler& folder = add<DicomDirHandler>();
    folder.AutoConnect = true;
    // The folder path ends with a slash, as the folder fixture's own path does.
    folder.dicomdirkatalog = platform::fromUtf8(files.path().string()) + u"/";
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(multi.GetImageCount(u"19121212-1212"), 3);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(dialogs()[0].text.starts_with(u"Det gick inte att ansluta till DICOM-servern: 127.0.0.1 - ARKIV\r\r"))
        << platform::toUtf8(dialogs()[0].text);
}

}  // namespace
}  // namespace dicom::testing
