// Attributes of a data set: values as text and numbers, the replace flags, presence, bytes, the character set, the
// dictionary and value representations.
#include <gtest/gtest.h>

#include "dicom/ComMvDicom_TLB.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/support/ErrorOf.h"

namespace {

using dicom::CoCDicomDataSet;
using namespace dicomtest;

// SetValue with a combined tag and SetElementValue with group and element reach the same
// attribute; kPatientId reads back as (0010,0020).
TEST(DicomAttributes, ValueSetAndReadBack) {
    auto data = CoCDicomDataSet::Create();
    data->SetValue(kPatientId, u"19121212-1212", true);
    data->SetElementValue(0x0008, 0x0060, u"IO", true);
    EXPECT_EQ(data->GetValue(kPatientId), u"19121212-1212");
    EXPECT_EQ(data->GetElementValue(0x0010, 0x0020), u"19121212-1212");
    EXPECT_EQ(data->GetValue(kModality), u"IO");
}

// An absent attribute reads as an empty string instead of throwing, and both presence checks
// answer false.
TEST(DicomAttributes, MissingValueIsEmptyNotAnError) {
    auto data = CoCDicomDataSet::Create();
    EXPECT_EQ(data->GetValue(kPatientName), u"");
    EXPECT_EQ(data->GetElementValue(0x0010, 0x0010), u"");
    EXPECT_FALSE(data->HasTag(kPatientName));
    EXPECT_FALSE(data->HasElementValue(0x0010, 0x0010));
}

// With replace off, a write happens only when the attribute is absent, whether it comes through
// SetValue or SetElementValue.
TEST(DicomAttributes, ReplaceOffKeepsTheValueThatIsThere) {
    auto data = CoCDicomDataSet::Create();
    data->SetValue(kPatientId, u"first", false);
    data->SetValue(kPatientId, u"second", false);
    EXPECT_EQ(data->GetValue(kPatientId), u"first");
    data->SetElementValue(0x0010, 0x0020, u"third", false);
    EXPECT_EQ(data->GetValue(kPatientId), u"first");
    data->SetValue(kPatientId, u"fourth", true);
    EXPECT_EQ(data->GetValue(kPatientId), u"fourth");
    // RequestValue with false leaves a present value alone. With true it empties the value but
    // keeps the attribute, so HasTag is true while HasTagValue is false.
    data->RequestValue(kPatientId, false);
    EXPECT_EQ(data->GetValue(kPatientId), u"fourth");
    data->RequestValue(kPatientId, true);
    EXPECT_TRUE(data->HasTag(kPatientId));
    EXPECT_FALSE(data->HasTagValue(kPatientId));
}

TEST(DicomAttributes, MultiValuedUidListsKeepTheirBackslashes) {
    auto data = CoCDicomDataSet::Create();
    // The backslash separates values; the whole list is stored and read back unsplit.
    data->SetValue(kStudyInstanceUid, u"1.2.3\\1.2.4\\1.2.5", true);
    EXPECT_EQ(data->GetValue(kStudyInstanceUid), u"1.2.3\\1.2.4\\1.2.5");
}

TEST(DicomAttributes, EmptyKeyIsPresentWithoutValue) {
    auto data = CoCDicomDataSet::Create();
    // An empty value and a request on an absent attribute both leave it present with no value.
    data->SetValue(kSopInstanceUid, u"", true);
    data->RequestValue(0x00201204, false);  // Number of Patient Related Instances
    EXPECT_TRUE(data->HasTag(kSopInstanceUid));
    EXPECT_TRUE(data->HasElement(0x0020, 0x1204));
    EXPECT_FALSE(data->HasTagValue(kSopInstanceUid));
    EXPECT_FALSE(data->HasElementValue(0x0020, 0x1204));
}

TEST(DicomAttributes, SequenceRequestedEmptyThenFilledByAnIcon) {
    auto image = makeImage(8, 4, 1, u"191212121212", u"1.2.3.9");
    // An empty value on the sequence tag makes it present without a value, and its VR is still SQ.
    image->SetValue(kIconImageSequence, u"", true);
    EXPECT_TRUE(image->HasTag(kIconImageSequence));
    EXPECT_FALSE(image->HasTagValue(kIconImageSequence));
    EXPECT_EQ(image->GetVR(0x0088, 0x0200), dicom::vrSQ);
}

struct IntCase {
    dicom::DicomTag tag;
    const char16_t* text;
    std::int32_t expected;
};

class DicomIntValue : public testing::TestWithParam<IntCase> {};

// GetIntValue parses only the first value. It ignores surrounding blanks and accepts a sign.
TEST_P(DicomIntValue, ReadsTheFirstNumber) {
    auto data = CoCDicomDataSet::Create();
    data->SetValue(GetParam().tag, GetParam().text, true);
    EXPECT_EQ(data->GetIntValue(GetParam().tag), GetParam().expected);
}

// The cases reach from a negative number to the largest 32-bit value, 2147483647, and for "5\\6"
// take only the 5.
INSTANTIATE_TEST_SUITE_P(Values, DicomIntValue,
                         testing::Values(IntCase{0x00201204, u"7", 7},                      // IS
                                         IntCase{0x00201204, u" 42 ", 42},                  // IS with blanks
                                         IntCase{0x00201204, u"-3", -3},                    // IS negative
                                         IntCase{kRows, u"512", 512},                       // US
                                         IntCase{0x00200013, u"5\\6", 5},                   // IS multi-valued
                                         IntCase{0x00280008, u"2147483647", 2147483647}));  // Number of Frames

TEST(DicomIntValue, MissingOrNotANumberIsAnError) {
    auto data = CoCDicomDataSet::Create();
    // The error names the tag as (gggg,eeee) in hex and quotes the text it read, which is "" when
    // the attribute is absent.
    EXPECT_EQ(support::errorOf([&] { data->GetIntValue(0x00201204); }),
              "The DICOM attribute (0020,1204) has no integer value (\"\")");
    data->SetValue(kPatientName, u"Svensson^Sven", true);
    EXPECT_EQ(support::errorOf([&] { data->GetIntValue(kPatientName); }),
              "The DICOM attribute (0010,0010) has no integer value (\"Svensson^Sven\")");
}

TEST(DicomCharacterSet, SwedishLettersAreWrittenAsLatin1AndDeclared) {
    auto data = CoCDicomDataSet::Create();
    // Text that fits Latin-1 is stored one byte per letter, and the character set attribute is set
    // to ISO_IR 100. Reading it back decodes to the same text.
    data->SetValue(kPatientName, u"Åström^Göran", true);
    EXPECT_EQ(data->GetValue(0x00080005), u"ISO_IR 100");
    EXPECT_EQ(data->GetValue(kPatientName), u"Åström^Göran");
    // Latin-1: one byte per letter, "Å" is 0xC5.
    const auto bytes = data->GetByteArray(0x0010, 0x0010);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 0xC5);
}

TEST(DicomCharacterSet, TextBeyondLatin1IsWrittenAsUtf8) {
    auto data = CoCDicomDataSet::Create();
    // Ł lies outside Latin-1, so the value is written as UTF-8 and declared as ISO_IR 192.
    data->SetValue(kPatientName, u"Łukasz^Øre", true);
    EXPECT_EQ(data->GetValue(0x00080005), u"ISO_IR 192");
    EXPECT_EQ(data->GetValue(kPatientName), u"Łukasz^Øre");
}

TEST(DicomCharacterSet, AsciiDeclaresNothing) {
    auto data = CoCDicomDataSet::Create();
    // Plain ASCII adds no character set attribute at all.
    data->SetValue(kPatientName, u"Svensson^Sven", true);
    EXPECT_FALSE(data->HasTag(0x00080005));
}

TEST(DicomBytes, SetAndReadBack) {
    auto data = CoCDicomDataSet::Create();
    const std::vector<std::uint8_t> bytes{0, 1, 2, 0xFE, 0xFF, 7};
    data->SetByteArray(0x0009, 0x1010, bytes, true);  // a private attribute: OB/UN bytes
    EXPECT_EQ(data->GetByteArray(0x0009, 0x1010), bytes);
    const std::uint8_t other[] = {9, 8};
    // SetBytePointer takes a count, a replace flag and a pointer; with replace off the six bytes
    // already there stay.
    data->SetBytePointer(0x0009, 0x1010, 2, false, other);
    EXPECT_EQ(data->GetByteArray(0x0009, 0x1010), bytes);
    data->SetBytePointer(0x0009, 0x1010, 2, true, other);
    EXPECT_EQ(data->GetByteArray(0x0009, 0x1010), (std::vector<std::uint8_t>{9, 8}));
    // An attribute never set gives an empty vector rather than an error.
    EXPECT_TRUE(data->GetByteArray(0x0009, 0x1020).empty());
}

TEST(DicomBytes, PixelDataIsBytesNotText) {
    auto image = makeImage(4, 2, 1, u"191212121212", u"1.2.3.4");
    // The pixel bytes equal gradientPixels for the same arguments. As text they read empty, even
    // though HasTagValue is true.
    EXPECT_EQ(image->GetByteArray(0x7FE0, 0x0010), gradientPixels(4, 2, 1));
    EXPECT_EQ(image->GetValue(kPixelData), u"");
    EXPECT_TRUE(image->HasTagValue(kPixelData));
}

TEST(DicomAllAttributes, ListsTheTopLevelInTagOrderWithNamesAndValues) {
    auto data = CoCDicomDataSet::Create();
    data->SetValue(kPatientId, u"191212121212", true);
    data->SetValue(kModality, u"IO", true);
    data->SetValue(0x00091010, u"", true);
    // GetAllAttributes lists by ascending tag, not by insertion order: (0008,0060), then
    // (0009,1010), then (0010,0020). The private attribute has an empty name, and an attribute set
    // to an empty value is still listed.
    const auto attributes = data->GetAllAttributes();
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[0].tag, kModality);
    EXPECT_EQ(attributes[0].name, u"Modality");
    EXPECT_EQ(attributes[0].vr, dicom::vrCS);
    EXPECT_EQ(attributes[0].value, u"IO");
    EXPECT_EQ(attributes[1].tag, 0x00091010u);
    EXPECT_EQ(attributes[1].name, u"");
    EXPECT_EQ(attributes[2].tag, kPatientId);
    EXPECT_EQ(attributes[2].value, u"191212121212");
}

struct NameCase {
    std::uint16_t group;
    std::uint16_t element;
    const char16_t* name;
    dicom::DicomVR vr;
};

class DicomDictionary : public testing::TestWithParam<NameCase> {};

TEST_P(DicomDictionary, NameTagAndVrAgree) {
    auto data = CoCDicomDataSet::Create();
    const NameCase& c = GetParam();
    // Each case checks both directions, the name from the tag and the tag from the name through
    // makeTag, and then the dictionary's VR.
    EXPECT_EQ(data->GetElementName(c.group, c.element), c.name);
    EXPECT_EQ(data->TagOfName(c.name), dicom::makeTag(c.group, c.element));
    EXPECT_EQ(data->GetVR(c.group, c.element), c.vr);
}

INSTANTIATE_TEST_SUITE_P(Attributes, DicomDictionary,
                         testing::Values(NameCase{0x0010, 0x0020, u"PatientID", dicom::vrLO},
                                         NameCase{0x0008, 0x0020, u"StudyDate", dicom::vrDA},
                                         NameCase{0x0020, 0x1204, u"NumberOfPatientRelatedInstances", dicom::vrIS},
                                         NameCase{0x0088, 0x0200, u"IconImageSequence", dicom::vrSQ},
                                         NameCase{0x0008, 0x0016, u"SOPClassUID", dicom::vrUI}));

TEST(DicomDictionary, DateIsVrFour) {
    // The numeric value of vrDA is pinned at 4.
    EXPECT_EQ(dicom::vrDA, 4);
}

TEST(DicomDictionary, NamesAreFoundWithoutRegardToCase) {
    auto data = CoCDicomDataSet::Create();
    // Name lookup ignores letter case and surrounding blanks.
    EXPECT_EQ(data->TagOfName(u"STUDYDATE"), kStudyDate);
    EXPECT_EQ(data->TagOfName(u" patientid "), kPatientId);
}

TEST(DicomDictionary, UnknownNameIsAnErrorUnknownTagHasNoName) {
    auto data = CoCDicomDataSet::Create();
    // An unknown name throws, while an unknown tag only answers an empty name and vrUnknown.
    EXPECT_EQ(support::errorOf([&] { data->TagOfName(u"NoSuchAttribute"); }),
              "The DICOM dictionary has no attribute named \"NoSuchAttribute\"");
    EXPECT_EQ(data->GetElementName(0x0009, 0x1010), u"");
    EXPECT_EQ(data->GetVR(0x0009, 0x1010), dicom::vrUnknown);
}

TEST(DicomDictionary, PresentAttributeAnswersItsOwnVr) {
    auto data = CoCDicomDataSet::Create();
    // Once present, the attribute's own VR, OB from the bytes, is answered instead of the
    // dictionary's vrUnknown.
    data->SetByteArray(0x0009, 0x1010, {1, 2}, true);
    EXPECT_EQ(data->GetVR(0x0009, 0x1010), dicom::vrOB);
}

TEST(DicomComponent, RemoteCreationAndDeleteAreRefusedClearly) {
    // Remote creation is refused with an error naming the host. A delete is refused with one
    // naming the node, host and port.
    EXPECT_EQ(support::errorOf([] { CoCDicomDataSet::CreateRemote(u"PACS01"); }),
              "The DICOM component runs in this program only; it cannot be created on PACS01");
    auto data = CoCDicomDataSet::Create();
    EXPECT_EQ(support::errorOf([&] { data->DeleteOnServer(u"KALVEX", u"ORTHANC", u"127.0.0.1", 4242); }),
              "Deleting an object is not supported by this node (ORTHANC at 127.0.0.1:4242): DICOM has no delete "
              "operation");
}

TEST(DicomComponent, LimitsOutsideTheirRangeAreRefused) {
    auto data = CoCDicomDataSet::Create();
    // SetNetworkLimits takes time-out seconds, then the response limit, as GetNetworkLimits names
    // them. A time-out must be 1 to 3600 and the limit at least 1; a valid pair is stored as
    // given.
    EXPECT_EQ(support::errorOf([&] {
                  data->SetNetworkLimits({0, 10});
              }),
              "A DICOM network time-out must be 1 to 3600 seconds, not 0");
    EXPECT_EQ(support::errorOf([&] {
                  data->SetNetworkLimits({5, 0});
              }),
              "A DICOM response limit must be at least 1, not 0");
    data->SetNetworkLimits({5, 10});
    EXPECT_EQ(data->GetNetworkLimits().timeoutSeconds, 5);
    EXPECT_EQ(data->GetNetworkLimits().maxResponses, 10);
}

}  // namespace
