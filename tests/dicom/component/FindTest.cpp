// C-FIND at the four levels on both test servers.
#include <gtest/gtest.h>

#include "tests/dicom/component/DicomNodeFixture.h"
#include "tests/dicom/component/DicomTestImages.h"

namespace {

using namespace dicomtest;

using FindTest = DicomNodeTest;

// Each Patient ID form must match exactly one patient, and only the requested name is compared.
TEST_P(FindTest, PatientLevelAnswersTheNameOfBothNumberForms) {
    auto hyphen = find(query(u"PATIENT", kHyphenPatient, {kPatientName}));
    ASSERT_EQ(hyphen.size(), 1u);
    EXPECT_EQ(hyphen[0]->GetValue(kPatientName), u"Tolvansson^Tolvan");
    auto plain = find(query(u"PATIENT", kPlainPatient, {kPatientName}));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->GetValue(kPatientName), u"Svensson^Sven");
}

// The expected name is a UTF-16 literal, so the stored name must be decoded from its character set
// into the same code points.
TEST_P(FindTest, PatientNameInLatin1ComesBackAsWritten) {
    auto found = find(query(u"PATIENT", kSwedishPatient, {kPatientName}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetValue(kPatientName), u"Öberg^Åsa");
}

// For an ID absent from the test data, the find returns an empty list rather than throwing.
TEST_P(FindTest, UnknownPatientHasNoResponses) {
    EXPECT_TRUE(find(query(u"PATIENT", u"18000101-0000", {kPatientName})).empty());
}

// valuesOf sorts its result, so the expected vectors are in sorted order and the server's response
// order does not matter. Dates and UIDs are compared separately, not as pairs.
TEST_P(FindTest, StudyLevelListsThePatientsStudies) {
    auto studies = find(query(u"STUDY", kHyphenPatient, {kStudyInstanceUid, kStudyDate}));
    EXPECT_EQ(valuesOf(studies, kStudyInstanceUid), (std::vector{studyUid(1), studyUid(2)}));
    EXPECT_EQ(valuesOf(studies, kStudyDate), (std::vector<platform::UString>{u"20240105", u"20240610"}));
}

TEST_P(FindTest, SeriesLevelOfOneStudyAndOfAUidList) {
    auto one = query(u"SERIES", kHyphenPatient, {kSeriesInstanceUid, kModality});
    one->SetValue(kStudyInstanceUid, studyUid(1), true);
    auto series = find(one);
    EXPECT_EQ(valuesOf(series, kSeriesInstanceUid), (std::vector{seriesUid(1, 1), seriesUid(1, 2)}));
    EXPECT_EQ(valuesOf(series, kModality), (std::vector<platform::UString>{u"IO", u"PX"}));

    auto both = query(u"SERIES", kHyphenPatient, {kSeriesInstanceUid});
    // The backslash separates values, so this query lists two study UIDs and gets the series of
    // both: two from study 1 and one from study 2.
    both->SetValue(kStudyInstanceUid, studyUid(1) + u"\\" + studyUid(2), true);
    EXPECT_EQ(valuesOf(find(both), kSeriesInstanceUid),
              (std::vector{seriesUid(1, 1), seriesUid(1, 2), seriesUid(2, 1)}));
}

// Giving both the study and series UIDs narrows the answer to series 1 of study 1 and its two
// images.
TEST_P(FindTest, ImageLevelOfOneSeries) {
    auto request = query(u"IMAGE", kHyphenPatient, {kSopInstanceUid});
    request->SetValue(kStudyInstanceUid, studyUid(1), true);
    request->SetValue(kSeriesInstanceUid, seriesUid(1, 1), true);
    auto images = find(request);
    EXPECT_EQ(valuesOf(images, kSopInstanceUid), (std::vector{imageUid(1, 1, 1), imageUid(1, 1, 2)}));
}

// nodeName drops the KF_TEST_ prefix, so each instance is named after the rest of its variable
// name.
INSTANTIATE_TEST_SUITE_P(Servers, FindTest, testing::Values("KF_TEST_ORTHANC", "KF_TEST_DCMQRSCP"), nodeName);

// Only the archive counts a patient's instances at the patient level, matches a patient at image level without
// the study and series UIDs, and answers sequences.
using OrthancFindTest = DicomNodeTest;

// The tag is only requested empty, and the answer must be 4: the hyphen patient's images across
// both of its studies.
TEST_P(OrthancFindTest, PatientLevelCountsThePatientsInstances) {
    auto found = find(query(u"PATIENT", kHyphenPatient, {0x00201204}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetIntValue(0x00201204), 4);
}

// No study or series UID is set, so the match spans all four images of the patient.
TEST_P(OrthancFindTest, ImageLevelMatchesThePatientWithUniversalUids) {
    auto request = query(u"IMAGE", kHyphenPatient, {kSopInstanceUid, kStudyInstanceUid, kSeriesInstanceUid});
    EXPECT_EQ(valuesOf(find(request), kSopInstanceUid),
              (std::vector{imageUid(1, 1, 1), imageUid(1, 1, 2), imageUid(1, 2, 3), imageUid(2, 1, 4)}));
}

TEST_P(OrthancFindTest, ImageLevelGivesTheIconSequenceWhereThereIsOne) {
    auto request = query(u"IMAGE", kPlainPatient, {kSopInstanceUid, kIconImageSequence});
    request->SetValue(kStudyInstanceUid, studyUid(3), true);
    request->SetValue(kSeriesInstanceUid, seriesUid(3, 1), true);
    auto images = find(request);
    ASSERT_EQ(images.size(), 2u);
    for (const auto& image : images) {
        // Only the image numbered 6 may carry the icon sequence; the other image of the series
        // must lack it.
        EXPECT_EQ(image->HasTagValue(kIconImageSequence), image->GetValue(kSopInstanceUid) == imageUid(3, 1, 6));
    }
}

INSTANTIATE_TEST_SUITE_P(Archive, OrthancFindTest, testing::Values("KF_TEST_ORTHANC"), nodeName);

}  // namespace
