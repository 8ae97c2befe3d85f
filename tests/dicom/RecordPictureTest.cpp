// A DICOM record drawn as pictures: rendered pixels, the cached temporary pictures, the placeholders, JPEG 2000
// picture files and the bad inputs that must end in a placeholder, on real data sets made with the component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/Placeholders.h"
#include "platform/Error.h"
#include "platform/imaging/Jpeg2000Pictures.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/PictureFormats.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/support/TemporaryFolder.h"

namespace dicom::testing {
namespace {

namespace fs = std::filesystem;
using platform::UString;

// Opaque colours in the layout the colour test builds: alpha in the top byte, then red shifted by
// 16, green by 8 and blue by 0.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kCyan = 0xFF00FFFFu;

class RecordPictureTest : public ::testing::Test {
protected:
    // Pointing the platform's temporary folder at the test folder puts the cached pictures where
    // the tests can check them on disk. Registering JPEG 2000 lets savePicture and loadPicture
    // handle .jp2, .j2k and .jpc.
    RecordPictureTest() {
        memory.fileSystem.temp = temp() + u"/";
        imaging::registerJpeg2000Pictures();
    }
    UString temp() const { return platform::fromUtf8(root.path().string()); }

    platform::MemoryPlatform memory;
    support::TemporaryFolder root;
};

// A 2×1 single-sample image holding 10 and 30. With no window the range 10..30 is stretched to the
// full scale, so 10 is black and 30 is white.
TEST_F(RecordPictureTest, AGreyImageWithoutWindowIsRenderedFromItsSmallestToItsLargestValue) {
    DicomDataSetPtr image = dicomtest::makeImage(2, 1, 1, u"1", u"1.2.3.4");
    image->SetByteArray(0x7FE0, 0x0010, {10, 30}, true);
    DicomImageData record(nullptr, image, u"x.dcm");
    ui::Bitmap picture;
    ASSERT_TRUE(record.GetGraphic(picture, 0, false));
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 1);
    EXPECT_EQ(picture.at(0, 0), 0xFF000000u);
    EXPECT_EQ(picture.at(1, 0), 0xFFFFFFFFu);
}

TEST_F(RecordPictureTest, AColourImageKeepsItsColours) {
    DicomDataSetPtr image = dicomtest::makeImage(3, 2, 3, u"1", u"1.2.3.5");
    const std::vector<std::uint8_t> rgb = dicomtest::gradientPixels(3, 2, 3);
    DicomImageData record(nullptr, image, u"x.dcm");
    ui::Bitmap picture;
    ASSERT_TRUE(record.GetGraphic32(picture, 0, false));
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t expected = 0xFF000000u | rgb[i * 3] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
        EXPECT_EQ(picture.pixels[i], expected) << i;
    }
}

// NumberOfFrames 3 with twelve bytes gives three 2×2 frames. With caching on, each frame is
// written as <UID>.<frame>.bmp in the temporary folder.
TEST_F(RecordPictureTest, EveryFrameIsCachedUnderItsOwnNameAndTheCachedPictureIsShownAgain) {
    DicomDataSetPtr image = dicomtest::makeImage(2, 2, 1, u"1", u"1.2.3.6");
    image->SetValue(0x00280008, u"3", true);
    image->SetByteArray(0x7FE0, 0x0010, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}, true);
    auto record = std::make_unique<DicomImageData>(nullptr, image, u"x.dcm");
    for (int frame = 0; frame < 3; ++frame) {
        ui::Bitmap picture;
        ASSERT_TRUE(record->GetGraphic(picture, frame, true));
        EXPECT_TRUE(fs::exists(root.path() / ("1.2.3.6." + std::to_string(frame) + ".bmp")));
    }
    // The cache is what is shown now, even after the pixels are gone.
    image->SetByteValue(0x7FE00010, 0);
    ui::Bitmap again;
    EXPECT_TRUE(record->GetGraphic(again, 2, false));
    EXPECT_EQ(again.width, 2);
    // Destroying the record removes every cached frame file.
    record.reset();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(fs::exists(root.path() / ("1.2.3.6." + std::to_string(frame) + ".bmp")));
    }
}

TEST_F(RecordPictureTest, ThePlaceholderIsBlackWithItsCyanTextCentredLineByLine) {
    const ui::Bitmap picture = noPreviewPicture();
    ASSERT_EQ(picture.width, 105);
    ASSERT_EQ(picture.height, 92);
    // The test widgetset's 16-pixel font (12 points) has cells 8 pixels wide: "No preview" is 80 pixels on the
    // second line (the first is empty), from x = 12.
    EXPECT_EQ(picture.at(11, 16), kBlack);
    EXPECT_EQ(picture.at(12, 16), kCyan);
    EXPECT_EQ(picture.at(12, 15), kBlack);
    // "available" (72 pixels) on the fourth line, from x = 16.
    EXPECT_EQ(picture.at(16, 48), kCyan);
    EXPECT_EQ(picture.at(15, 48), kBlack);
    EXPECT_EQ(picture.at(0, 0), kBlack);
}

TEST_F(RecordPictureTest, AMessageTooWideForOneLineIsWrappedAtBlanks) {
    const ui::Bitmap picture = messagePicture32(u"aaaaaaa bbbbbbbb");  // 13-pixel font: cells of 7 pixels
    // Each word (49 and 56 pixels) fits alone, both together (112) do not: two lines, from x = 28 and x = 24.
    EXPECT_EQ(picture.at(28, 0), 0xFFFF0000u);
    // The second line starts one 13-pixel line down, at y = 13. The text colour here is opaque
    // red.
    EXPECT_EQ(picture.at(24, 13), 0xFFFF0000u);
    EXPECT_EQ(picture.at(23, 13), kBlack);
}

TEST_F(RecordPictureTest, BadImageAttributesGiveTheNoPreviewPlaceholderNeverACrash) {
    struct Case {
        const char* what;
        DicomTag tag;
        const char16_t* value;
    };
    // Each case breaks one attribute of an otherwise valid 4×4 image: a missing row count (set
    // empty), zero columns, an impossible bits-stored value, and frame counts that are negative,
    // too large or not a number. Rendering must throw, and GetGraphic must return false with the
    // 105-wide placeholder.
    const Case cases[] = {
        {"no rows", 0x00280010, nullptr},      {"zero columns", 0x00280011, u"0"},
        {"bits stored 40", 0x00280101, u"40"}, {"frames -1", 0x00280008, u"-1"},
        {"frames 5 of 1", 0x00280008, u"5"},   {"frames not a number", 0x00280008, u"x"},
        {"huge rows", 0x00280010, u"60000"},
    };
    for (const Case& bad : cases) {
        DicomDataSetPtr image = dicomtest::makeImage(4, 4, 1, u"1", u"1.2.3.7");
        if (bad.value == nullptr) {
            image->SetValue(bad.tag, u"", true);
        } else {
            image->SetValue(bad.tag, bad.value, true);
        }
        EXPECT_THROW(image->GetRenderedFrame(0), platform::Error) << bad.what;
        DicomImageData record(nullptr, image, u"x.dcm");
        ui::Bitmap picture;
        EXPECT_FALSE(record.GetGraphic(picture, 0, false)) << bad.what;
        EXPECT_EQ(picture.width, 105) << bad.what;
    }
}

TEST_F(RecordPictureTest, PixelDataShorterThanDeclaredIsAnError) {
    DicomDataSetPtr image = dicomtest::makeImage(4, 4, 1, u"1", u"1.2.3.8");
    // A 4×4 single-sample image needs 16 bytes, and only 10 are given.
    image->SetByteArray(0x7FE0, 0x0010, std::vector<std::uint8_t>(10, 7), true);
    EXPECT_THROW(image->GetRenderedFrame(0), platform::Error);
}

TEST_F(RecordPictureTest, ATemporaryFolderThatCannotBeWrittenStillShowsThePicture) {
    // The folder does not exist, so the cache file cannot be written. The picture is still drawn,
    // and no cache name is kept in TempBitmapFilename.
    memory.fileSystem.temp = temp() + u"/missing/folder/";
    DicomImageData record(nullptr, dicomtest::makeImage(2, 2, 1, u"1", u"1.2.3.9"), u"x.dcm");
    ui::Bitmap picture;
    EXPECT_TRUE(record.GetGraphic(picture, 0, true));
    EXPECT_EQ(picture.width, 2);
    EXPECT_TRUE(record.TempBitmapFilename.empty());
}

TEST_F(RecordPictureTest, JpegTwoThousandPicturesRoundTripLosslesslyInBothContainers) {
    ui::Bitmap picture(5, 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Each pixel gets its own red and green values, so any lossy change or pixel reordering
        // fails the exact comparison.
        picture.pixels[i] =
            0xFF000000u | static_cast<std::uint32_t>(i * 17) << 16 | static_cast<std::uint32_t>(255 - i) << 8 | 3;
    }
    for (const char* name : {"p.jp2", "p.j2k", "p.jpc"}) {
        const UString path = platform::fromUtf8((root.path() / name).string());
        ui::savePicture(path, picture);
        EXPECT_EQ(ui::loadPicture(path).pixels, picture.pixels) << name;
    }
}

TEST_F(RecordPictureTest, BrokenJpegTwoThousandIsAnErrorNamingTheFile) {
    const fs::path path = root.path() / "broken.jp2";
    const std::string bytes = imaging::encodeJpeg2000Picture(ui::Bitmap(8, 8), true);
    // Only the first half of a valid encoding is written, so the file is cut off partway through
    // its data.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_THROW(ui::loadPicture(platform::fromUtf8(path.string())), platform::Error);
}

TEST_F(RecordPictureTest, AFolderRecordsTmbIconLoadsAndOneThatIsNotAPictureGivesThePlaceholder) {
    DicomDirHandler folder;
    folder.dicomdirkatalog = temp() + u"/";
    const UString file = temp() + u"/image.dcm";
    ui::Bitmap icon(4, 2);
    for (std::uint32_t& pixel : icon.pixels) pixel = 0xFF123456u;
    // The icon is a .tmb file next to the .dcm with the same stem, and it is found through the
    // folder handler given to the record.
    std::ofstream(root.path() / "image.tmb", std::ios::binary) << imaging::encodeJpeg2000Picture(icon, true);
    DicomImageData record(&folder, dicomtest::makeImage(2, 2, 1, u"1", u"1.2.3.10"), file);
    ui::Bitmap shown;
    EXPECT_TRUE(record.GetIconGraphic(shown, 0, true));
    EXPECT_EQ(shown.pixels, icon.pixels);

    // Overwriting the icon file with text makes GetIconGraphic return false and fill in the
    // no-preview placeholder.
    std::ofstream(root.path() / "image.tmb", std::ios::binary | std::ios::trunc) << "not a picture";
    EXPECT_FALSE(record.GetIconGraphic(shown, 0, true));
    EXPECT_EQ(shown.pixels, noPreviewPicture().pixels);
}

}  // namespace
}  // namespace dicom::testing
