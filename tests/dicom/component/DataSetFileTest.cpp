// Data sets in files: the round trip through every transfer syntax, the header read that stops after an attribute,
// icons, and the files that are not (whole) DICOM.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dicom/ComMvDicom_TLB.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using dicom::CoCDicomDataSet;
using namespace dicomtest;

// Each test gets its own temporary folder. pathOf names a file in it the way the component takes
// paths. fsPath, writeBytes and readBytes reach the same file through the standard streams, so
// tests can write or inspect raw bytes.
class DicomFile : public testing::Test {
protected:
    // The UTF-8 name is appended after the folder and its separator, so the component opens the
    // same file that fsPath names.
    platform::UString pathOf(const char* name) const { return folder.withSeparator() + platform::fromUtf8(name); }
    std::filesystem::path fsPath(const char* name) const { return folder.path() / name; }
    void writeBytes(const char* name, const std::string& bytes) const {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before any later read.
        std::ofstream(fsPath(name), std::ios::binary) << bytes;
    }
    std::string readBytes(const char* name) const {
        std::ifstream in(fsPath(name), std::ios::binary);
        // Reads to end of file. A missing file yields an empty string rather than an error,
        // because the stream state is never checked.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    support::TemporaryFolder folder;
};

struct SyntaxCase {
    dicom::TransferSyntax syntax;
    // The flag is false only for baseline JPEG. Only when it is true must the pixels come back
    // byte for byte.
    bool lossless;
};

class DicomFileSyntax : public DicomFile, public testing::WithParamInterface<SyntaxCase> {};

// The non-ASCII patient name checks that character text survives each syntax, and Rows checks an
// integer attribute.
TEST_P(DicomFileSyntax, RoundTripKeepsAttributesAndPixels) {
    auto image = makeImage(64, 48, 1, u"19121212-1212", u"1.2.826.0.1.3680043.2.1143.5");
    image->SetValue(kPatientName, u"Åström^Göran", true);
    image->SaveToFile(pathOf("image.dcm"), GetParam().syntax);

    auto loaded = CoCDicomDataSet::Create();
    loaded->LoadFromFile(pathOf("image.dcm"));
    EXPECT_EQ(loaded->GetValue(kPatientId), u"19121212-1212");
    EXPECT_EQ(loaded->GetValue(kPatientName), u"Åström^Göran");
    EXPECT_EQ(loaded->GetIntValue(kRows), 48);
    // The file's own bytes: DICM after the preamble, then a meta header.
    EXPECT_EQ(readBytes("image.dcm").substr(128, 4), "DICM");
    // For lossy JPEG only the attributes are compared, since decompressing can alter sample
    // values.
    if (GetParam().lossless) {
        // Saved again uncompressed, the pixels are the ones written.
        loaded->SaveToFile(pathOf("again.dcm"), dicom::tsExplicitLittleEndian);
        auto again = CoCDicomDataSet::Create();
        again->LoadFromFile(pathOf("again.dcm"));
        EXPECT_EQ(again->GetByteArray(0x7FE0, 0x0010), gradientPixels(64, 48, 1));
    }
}

// Each syntax runs as a separate test instance, including tsNodeChoice and tsAsIs. Both must still
// yield a readable file with exact pixels.
INSTANTIATE_TEST_SUITE_P(
    Syntaxes, DicomFileSyntax,
    testing::Values(SyntaxCase{dicom::tsNodeChoice, true}, SyntaxCase{dicom::tsAsIs, true},
                    SyntaxCase{dicom::tsImplicitLittleEndian, true}, SyntaxCase{dicom::tsExplicitLittleEndian, true},
                    SyntaxCase{dicom::tsExplicitBigEndian, true}, SyntaxCase{dicom::tsJpegBaseline, false},
                    SyntaxCase{dicom::tsJpegLossless, true}, SyntaxCase{dicom::tsRleLossless, true}));

TEST_F(DicomFile, SavedSyntaxIsTheOneAsked) {
    auto image = makeImage(16, 16, 1, u"191212121212", u"1.2.3.10");
    image->SaveToFile(pathOf("jpeg.dcm"), dicom::tsJpegLossless);
    // The meta header names the transfer syntax: JPEG Lossless, First-Order Prediction.
    EXPECT_NE(readBytes("jpeg.dcm").find("1.2.840.10008.1.2.4.70"), std::string::npos);
}

TEST_F(DicomFile, UnknownTransferSyntaxIsAnError) {
    auto image = makeImage(4, 4, 1, u"191212121212", u"1.2.3.11");
    // The cast reaches a value outside the enumerators used here, and the message must quote the
    // number 99.
    EXPECT_EQ(support::errorOf([&] { image->SaveToFile(pathOf("x.dcm"), static_cast<dicom::TransferSyntax>(99)); }),
              "Unknown transfer syntax 99");
}

// LoadFromFileUntil reads up to and including the stop tag. Modality (0008,0060) sorts before
// Patient ID (0010,0020) and is present. Study Instance UID (0020,000D), Rows (0028,0010) and
// Pixel Data (7FE0,0010) sort after it and are absent.
TEST_F(DicomFile, HeaderReadStopsAfterTheAttribute) {
    auto image = makeImage(32, 32, 1, u"191212121212", u"1.2.3.12");
    image->SaveToFile(pathOf("image.dcm"), dicom::tsExplicitLittleEndian);
    auto header = CoCDicomDataSet::Create();
    header->LoadFromFileUntil(pathOf("image.dcm"), kPatientId);
    EXPECT_EQ(header->GetValue(kPatientId), u"191212121212");
    EXPECT_EQ(header->GetValue(kModality), u"OT");
    EXPECT_FALSE(header->HasTag(kStudyInstanceUid));
    EXPECT_FALSE(header->HasTag(kRows));
    EXPECT_FALSE(header->HasTag(kPixelData));
}

TEST_F(DicomFile, HeaderReadReplacesWhatWasLoadedBefore) {
    auto image = makeImage(8, 8, 1, u"191212121212", u"1.2.3.13");
    image->SaveToFile(pathOf("a.dcm"), dicom::tsExplicitLittleEndian);
    auto data = CoCDicomDataSet::Create();
    // The Rows value 99 set before the read must be gone afterwards, so a header read clears the
    // data set instead of merging into it.
    data->SetValue(kRows, u"99", true);
    data->LoadFromFileUntil(pathOf("a.dcm"), kPatientId);
    EXPECT_FALSE(data->HasTag(kRows));
}

// A file cut short, something that is not DICOM, nothing at all: both reads fail, with the file named, and the
// data set keeps what it had.
struct BadFileCase {
    // The name serves both as the file name and as the suffix of the test's name.
    const char* name;
    int keepBytes;  // of a real DICOM file; -1: the text below instead
    const char* text;
};

class DicomBadFile : public DicomFile, public testing::WithParamInterface<BadFileCase> {};

TEST_P(DicomBadFile, BothReadsFailAndKeepTheDataSet) {
    const BadFileCase& c = GetParam();
    // A real file is saved and then cut to keepBytes when that is 0 or more. Otherwise the text is
    // written verbatim, and the empty string gives a zero-byte file.
    if (c.keepBytes >= 0) {
        auto image = makeImage(64, 64, 1, u"191212121212", u"1.2.3.14");
        image->SaveToFile(pathOf("whole.dcm"), dicom::tsExplicitLittleEndian);
        writeBytes(c.name, readBytes("whole.dcm").substr(0, static_cast<std::size_t>(c.keepBytes)));
    } else {
        writeBytes(c.name, c.text);
    }
    auto data = CoCDicomDataSet::Create();
    data->SetValue(kPatientId, u"kept", true);
    // Only this prefix is fixed; the reason after the colon varies from case to case.
    const std::string prefix = "Cannot read the DICOM file " + platform::toUtf8(pathOf(c.name)) + ": ";
    // rfind with position 0 only tries a match at the start, so a result of 0 means the message
    // begins with the prefix.
    EXPECT_EQ(support::errorOf([&] { data->LoadFromFile(pathOf(c.name)); }).rfind(prefix, 0), 0u);
    EXPECT_EQ(support::errorOf([&] { data->LoadFromFileUntil(pathOf(c.name), kPatientId); }).rfind(prefix, 0), 0u);
    // This is checked after both failed reads, so neither read may have changed the data set
    // before failing.
    EXPECT_EQ(data->GetValue(kPatientId), u"kept");
}

// 2000 bytes stop inside the 4096 pixel bytes of a 64 by 64 image. 200 bytes stop just past the
// 132 bytes of preamble and DICM.
INSTANTIATE_TEST_SUITE_P(Files, DicomBadFile,
                         testing::Values(BadFileCase{"cut-in-pixels.dcm", 2000, nullptr},  // 4096 pixel bytes
                                         BadFileCase{"cut-in-header.dcm", 200, nullptr},
                                         BadFileCase{"notes.txt", -1, "Patient called, wants an appointment.\r\n"},
                                         BadFileCase{"empty.dcm", -1, ""}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // gtest names allow only letters, digits and underscores, so
                             // cut-in-pixels.dcm becomes cut_in_pixels_dcm. The unsigned char cast
                             // keeps isalnum defined for bytes above 127.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(DicomFile, MissingFileIsAnErrorNamingIt) {
    auto data = CoCDicomDataSet::Create();
    const std::string message = support::errorOf([&] { data->LoadFromFile(pathOf("nowhere.dcm")); });
    // The whole message is streamed on failure so that the reason after the prefix can be seen.
    EXPECT_EQ(message.rfind("Cannot read the DICOM file " + platform::toUtf8(pathOf("nowhere.dcm")) + ": ", 0), 0u)
        << message;
}

TEST_F(DicomFile, FileNamesWithSwedishLetters) {
    auto image = makeImage(4, 4, 1, u"191212121212", u"1.2.3.15");
    // The path is built from a UTF-16 literal, so the non-ASCII letters reach the component
    // without a UTF-8 round trip through pathOf.
    const platform::UString path = folder.withSeparator() + u"Åsa Öberg bild.dcm";
    image->SaveToFile(path, dicom::tsExplicitLittleEndian);
    auto loaded = CoCDicomDataSet::Create();
    loaded->LoadFromFile(path);
    EXPECT_EQ(loaded->GetValue(kSopInstanceUid), u"1.2.3.15");
}

struct IconCase {
    int samples;
    const char16_t* photometric;
};

class DicomIcon : public DicomFile, public testing::WithParamInterface<IconCase> {};

TEST_P(DicomIcon, FirstFrameScaledIntoTheIconSequence) {
    auto image = makeImage(340, 256, GetParam().samples, u"191212121212", u"1.2.3.16");
    // 340 by 256 becomes 170 by 128, halving both sides of the first frame.
    image->MakeIcon(170, 128, true);
    // ASSERT ends the test here, since the byte searches below assume an icon exists.
    ASSERT_TRUE(image->HasTagValue(kIconImageSequence));
    image->SaveToFile(pathOf("icon.dcm"), dicom::tsExplicitLittleEndian);
    // The icon item's own image attributes, as explicit little endian writes them: Rows 128, Columns 170 (the image
    // itself has 256 and 340), 8 bits, and the photometric interpretation.
    const std::string bytes = readBytes("icon.dcm");
    // The explicit length 10 is needed because the pattern contains NUL bytes that would otherwise
    // end the string early.
    EXPECT_NE(bytes.find(std::string("\x28\x00\x10\x00US\x02\x00\x80\x00", 10)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x28\x00\x11\x00US\x02\x00\xAA\x00", 10)), std::string::npos);
    EXPECT_NE(bytes.find(platform::toUtf8(GetParam().photometric)), std::string::npos);
    auto loaded = CoCDicomDataSet::Create();
    loaded->LoadFromFile(pathOf("icon.dcm"));
    EXPECT_TRUE(loaded->HasTagValue(kIconImageSequence));
    EXPECT_EQ(loaded->GetIntValue(kColumns), 340);  // the image itself is unchanged
}

INSTANTIATE_TEST_SUITE_P(Images, DicomIcon, testing::Values(IconCase{1, u"MONOCHROME2"}, IconCase{3, u"RGB"}));

// MakeIcon with false keeps an existing icon, so kept.dcm must equal first.dcm byte for byte. With
// true, the 20 by 20 icon gives way to a 10 by 10 one and the file shrinks.
TEST_F(DicomFile, IconKeepsAnExistingOneUnlessReplaced) {
    auto image = makeImage(40, 40, 1, u"191212121212", u"1.2.3.17");
    image->MakeIcon(20, 20, true);
    image->SaveToFile(pathOf("first.dcm"), dicom::tsExplicitLittleEndian);
    image->MakeIcon(10, 10, false);
    image->SaveToFile(pathOf("kept.dcm"), dicom::tsExplicitLittleEndian);
    EXPECT_EQ(readBytes("kept.dcm"), readBytes("first.dcm"));
    image->MakeIcon(10, 10, true);
    image->SaveToFile(pathOf("replaced.dcm"), dicom::tsExplicitLittleEndian);
    EXPECT_LT(readBytes("replaced.dcm").size(), readBytes("first.dcm").size());  // 100 icon pixels instead of 400
}

// Covers two refusals: a data set holding only a Patient ID has no pixel data, and a width of 0
// falls outside 1 to 1024 per side.
TEST_F(DicomFile, IconWithoutPixelDataOrOfImpossibleSizeIsAnError) {
    auto data = CoCDicomDataSet::Create();
    data->SetValue(kPatientId, u"191212121212", true);
    EXPECT_EQ(support::errorOf([&] { data->MakeIcon(170, 128, true); }),
              "Cannot add the icon: the data set has no pixel data");
    auto image = makeImage(8, 8, 1, u"191212121212", u"1.2.3.18");
    EXPECT_EQ(support::errorOf([&] { image->MakeIcon(0, 10, true); }),
              "An icon of 0 by 10 pixels is not possible (1 to 1024 each)");
}

}  // namespace
