// Frames rendered by the component: through the data set's window, and from JPEG 2000 frames, which must give the
// same pixels as the uncompressed image. Runs natively and, in the Windows build, under Wine.
#include <gtest/gtest.h>

#include "dicom/ComMvDicom_TLB.h"
#include "platform/Error.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/dicom/component/EncapsulatedImages.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using dicom::CoCDicomDataSet;
using dicom::DicomDataSetPtr;
using dicom::DicomPicture;
using namespace dicomtest;

// A grey image of 12 bits stored in 16, `frames` frames of `columns` by `rows` samples from `values`.
DicomDataSetPtr greyImage12(int columns, int rows, int frames, const std::vector<std::int32_t>& values) {
    DicomDataSetPtr image = makeImage(columns, rows, 1, u"1", u"1.2.826.0.1.3680043.2.1143.77");
    image->SetValue(0x00280008, platform::intToText(frames), true);
    setTwelveBitsStored(*image);
    image->SetByteArray(0x7FE0, 0x0010, littleEndian16(values), true);
    return image;
}

std::uint32_t greyPixel(int level) {
    return static_cast<std::uint32_t>(level) * 0x010101u;
}

std::vector<std::uint32_t> pixelsOf(const DicomPicture& picture) {
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 2 < picture.bgr.size(); i += 3) {
        pixels.push_back(static_cast<std::uint32_t>(picture.bgr[i + 2]) << 16 |
                         static_cast<std::uint32_t>(picture.bgr[i + 1]) << 8 | picture.bgr[i]);
    }
    return pixels;
}

class RenderedFrame : public testing::Test {
protected:
    DicomDataSetPtr loaded(const char* name) const {
        DicomDataSetPtr image = CoCDicomDataSet::Create();
        image->LoadFromFile(platform::fromUtf8((folder.path() / name).string()));
        return image;
    }

    support::TemporaryFolder folder;
};

TEST_F(RenderedFrame, AGreyImageGoesThroughItsOwnWindow) {
    DicomDataSetPtr image = makeImage(4, 1, 1, u"1", u"1.2.826.0.1.3680043.2.1143.76");
    image->SetByteArray(0x7FE0, 0x0010, {0, 100, 200, 255}, true);
    // Centre 128 and width 256 map 0..255 onto themselves; centre 100 and width 2 split the image at 100.
    image->SetValue(0x00281050, u"128", true);
    image->SetValue(0x00281051, u"256", true);
    EXPECT_EQ(pixelsOf(image->GetRenderedFrame(0)),
              (std::vector<std::uint32_t>{greyPixel(0), greyPixel(100), greyPixel(200), greyPixel(255)}));
    image->SetValue(0x00281050, u"100", true);
    image->SetValue(0x00281051, u"2", true);
    EXPECT_EQ(pixelsOf(image->GetRenderedFrame(0)),
              (std::vector<std::uint32_t>{greyPixel(0), greyPixel(255), greyPixel(255), greyPixel(255)}));
}

TEST_F(RenderedFrame, AJpeg2000GreyFrameRendersAsTheUncompressedOne) {
    const std::vector<std::int32_t> first{0, 5, 10, 15, 20, 25};
    const std::vector<std::int32_t> second{4095, 3000, 2000, 1000, 17, 0};
    std::vector<std::int32_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    DicomDataSetPtr plain = greyImage12(3, 2, 2, both);
    const DicomPicture expected = plain->GetRenderedFrame(1);

    writeEncapsulatedFile(*greyImage12(3, 2, 2, both),
                          {jpeg2000Frame(3, 2, 1, 12, first), jpeg2000Frame(3, 2, 1, 12, second)}, kJpeg2000LosslessUid,
                          folder.path() / "grey.dcm");
    DicomDataSetPtr compressed = loaded("grey.dcm");
    EXPECT_EQ(compressed->GetTransferSyntax(), dicom::tsJpeg2000Lossless);
    const DicomPicture picture = compressed->GetRenderedFrame(1);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.bgr, expected.bgr);
    // The frame's own smallest and largest values are black and white.
    EXPECT_EQ(pixelsOf(picture).front(), greyPixel(255));
    EXPECT_EQ(pixelsOf(picture).back(), greyPixel(0));
}

TEST_F(RenderedFrame, AJpeg2000ColourFrameKeepsItsColours) {
    const std::vector<std::uint8_t> rgb = gradientPixels(5, 3, 3);
    writeEncapsulatedFile(*makeImage(5, 3, 3, u"1", u"1.2.826.0.1.3680043.2.1143.78"),
                          {jpeg2000Frame(5, 3, 3, 8, std::vector<std::int32_t>(rgb.begin(), rgb.end()))}, kJpeg2000Uid,
                          folder.path() / "colour.dcm");
    DicomDataSetPtr compressed = loaded("colour.dcm");
    EXPECT_EQ(compressed->GetTransferSyntax(), dicom::tsJpeg2000);
    const std::vector<std::uint32_t> pixels = pixelsOf(compressed->GetRenderedFrame(0));
    ASSERT_EQ(pixels.size(), 15u);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(pixels[i], static_cast<std::uint32_t>(rgb[i * 3]) << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2]) << i;
    }
}

TEST_F(RenderedFrame, AJpeg2000FrameThatIsNotThereOrDoesNotDecodeIsAnError) {
    const std::string good = jpeg2000Frame(2, 2, 1, 8, {1, 2, 3, 4});
    writeEncapsulatedFile(*makeImage(2, 2, 1, u"1", u"1.2.826.0.1.3680043.2.1143.79"),
                          {good, good.substr(0, good.size() / 2) + std::string(9, '\x55')}, kJpeg2000LosslessUid,
                          folder.path() / "broken.dcm");
    DicomDataSetPtr compressed = loaded("broken.dcm");
    compressed->SetValue(0x00280008, u"2", true);
    EXPECT_EQ(compressed->GetRenderedFrame(0).width, 2);
    EXPECT_THROW(compressed->GetRenderedFrame(1), platform::Error);
    EXPECT_THROW(compressed->GetRenderedFrame(2), platform::Error);
}

}  // namespace
