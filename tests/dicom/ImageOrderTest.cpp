// The orders image lists are shown in: newest first by the date key with the SOP Instance UID breaking ties, and
// the fetch thread's order by the sort attribute and its fallback dates.
#include <gtest/gtest.h>

#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/ImageOrder.h"
#include "platform/memory/MemoryPlatform.h"
#include "toolbox/SharedObjects.h"

namespace dicom::testing {
namespace {

using platform::UString;

using Values = std::vector<std::pair<DicomTag, UString>>;

struct Dates {
    UString uid;
    Values values;
    UString file;  // the location when no date is there
};

// Builds a DicomImageData with no handler over a fresh data set. The SOP Instance UID is set
// before the listed values and the file text is given as the record's location, so a case can put
// the location in place of any date.
std::unique_ptr<BasicImageData> record(const Dates& dates) {
    auto data = CoCDicomDataSet::Create();
    data->SetValue(tags::SopInstanceUid, dates.uid, true);
    for (const auto& [tag, value] : dates.values) data->SetValue(tag, value, true);
    return std::make_unique<DicomImageData>(nullptr, data, dates.file);
}

// Collects the SOP Instance UIDs in list order so a whole order can be compared at once. The
// reference dynamic_cast throws std::bad_cast for any other BasicImageData, which cannot happen
// here because record only makes DicomImageData.
std::vector<UString> uidsOf(const ImageList& images) {
    std::vector<UString> uids;
    for (const auto& image : images) {
        uids.push_back(dynamic_cast<DicomImageData&>(*image).DataSet()->GetValue(tags::SopInstanceUid));
    }
    return uids;
}

class ImageOrderTest : public ::testing::Test {
protected:
    // The thumbnail sort attribute is shared toolbox state. Clearing it after each test keeps the
    // attribute set in the fetch-order test from changing the date order of the tests that follow.
    void TearDown() override { toolbox::setMVThumbnailSortAttribute({}); }
    platform::MemoryPlatform memory;
};

TEST_F(ImageOrderTest, TheFirstPresentDateDecidesNewestFirst) {
    struct Case {
        const char* what;
        Dates newer, older;
    };
    const DicomTag study = tags::StudyDate, acquired = tags::AcquisitionDate, series = tags::SeriesDate,
                   lastMenstrual = tags::LastMenstrualDate;
    // Each case names the newer record first. In the second case the newer record has the later
    // study date and the earlier acquisition date, so the test passes only if the study date alone
    // decides. In the last case "1.9" must come before "1.10": the UIDs compare as text, where '9'
    // beats '1' at the third character, not as numbers.
    const Case cases[] = {
        {"study dates", {u"1.1", {{study, u"20240105"}}, {}}, {u"1.2", {{study, u"20231231"}}, {}}},
        {"the study date before the acquisition date",
         {u"1.1", {{study, u"20240105"}, {acquired, u"20100101"}}, {}},
         {u"1.2", {{study, u"20231231"}, {acquired, u"20250101"}}, {}}},
        {"the acquisition date when there is no study date",
         {u"1.1", {{acquired, u"20240105"}}, {}},
         {u"1.2", {{study, u"20231231"}}, {}}},
        {"the series date after those", {u"1.1", {{series, u"20240105"}}, {}}, {u"1.2", {{acquired, u"20231231"}}, {}}},
        {"(0010,21D0) last", {u"1.1", {{lastMenstrual, u"20240105"}}, {}}, {u"1.2", {{series, u"20231231"}}, {}}},
        {"blanks around a date do not count",
         {u"1.1", {{study, u" 20240105 "}}, {}},
         {u"1.2", {{study, u"20231231"}}, {}}},
        {"the location when no date is there", {u"1.1", {}, u"C:\\Bilder\\b.dcm"}, {u"1.2", {}, u"C:\\Bilder\\a.dcm"}},
        {"the larger SOP Instance UID on equal dates",
         {u"1.9", {{study, u"20240105"}}, {}},
         {u"1.10", {{study, u"20240105"}}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageList images;
        // The older record goes in first, so the sort has to move it. A list that already started
        // in the expected order would pass even if nothing were sorted.
        images.push_back(record(c.older));
        images.push_back(record(c.newer));
        sortImagesByDate(images);
        EXPECT_EQ(uidsOf(images), (std::vector<UString>{c.newer.uid, c.older.uid}));
        // Checking both directions shows the comparison is strict on the pair: true for newer
        // before older, false the other way.
        EXPECT_TRUE(CompareImagesByDate(*images[0], *images[1]));
        EXPECT_FALSE(CompareImagesByDate(*images[1], *images[0]));
    }
}

TEST_F(ImageOrderTest, TheFetchOrderFallsBackFromTheSortAttributeToFourDates) {
    // Three records get this 2099 study date next to one other date. If the study date were read
    // before the other dates, those three would come first. The expected order shows the study
    // date is used only where no other date is present.
    const UString later = u"20990101";
    ImageList images;
    images.push_back(record({u"acquired-2021", {{tags::StudyDate, later}, {tags::AcquisitionDate, u"20210101"}}, {}}));
    images.push_back(record({u"content-2023", {{tags::StudyDate, later}, {tags::ContentDate, u"20230101"}}, {}}));
    images.push_back(record({u"series-2022", {{tags::StudyDate, later}, {tags::SeriesDate, u"20220101"}}, {}}));
    images.push_back(record({u"study-2020", {{tags::StudyDate, u"20200101"}}, {}}));
    images.push_back(record({u"nothing", {}, {}}));
    sortFetchedImages(images);
    EXPECT_EQ(uidsOf(images),
              (std::vector<UString>{u"content-2023", u"series-2022", u"acquired-2021", u"study-2020", u"nothing"}))
        << "Acquisition, Content, Series and Study Date in that order; the study date of 2099 counts last";

    // With SOPInstanceUID as the sort attribute the order is descending by that text: "study-2020"
    // > "series-2022" ('t' > 'e'), then "nothing", "content-2023" and "acquired-2021". The dates
    // play no part in this order.
    toolbox::setMVThumbnailSortAttribute(u"SOPInstanceUID");
    sortFetchedImages(images);
    EXPECT_EQ(uidsOf(images),
              (std::vector<UString>{u"study-2020", u"series-2022", u"nothing", u"content-2023", u"acquired-2021"}))
        << "a named attribute comes before the dates";
}

// An empty list and a one-element list must come back unchanged, with no comparison needed and no
// failure on empty input.
TEST_F(ImageOrderTest, ShortListsAreLeftAsTheyAre) {
    ImageList none;
    sortFetchedImages(none);
    EXPECT_TRUE(none.empty());
    ImageList one;
    one.push_back(record({u"only", {}, {}}));
    sortFetchedImages(one);
    EXPECT_EQ(uidsOf(one), std::vector<UString>{u"only"});
}

}  // namespace
}  // namespace dicom::testing
