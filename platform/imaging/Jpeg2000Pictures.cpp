#include "platform/imaging/Jpeg2000Pictures.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/imaging/Jpeg2000.h"
#include "platform/ui/PictureFormats.h"

namespace imaging {

namespace {

constexpr char16_t kDescription[] = u"JPEG 2000 Image";

std::uint32_t eightBits(std::int32_t sample, const Jpeg2000Image& image) {
    const std::int32_t offset = image.isSigned ? 1 << (image.precision - 1) : 0;
    const std::int64_t highest = (std::int64_t{1} << image.precision) - 1;
    const std::int64_t value = std::clamp<std::int64_t>(std::int64_t{sample} + offset, 0, highest);
    return static_cast<std::uint32_t>((value * 255 + highest / 2) / highest);
}

}  // namespace

ui::Bitmap decodeJpeg2000Picture(const std::string& bytes) {
    const Jpeg2000Image image = decodeJpeg2000(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (image.components == 2) throw platform::Error(u"A JPEG 2000 picture of 2 components is not shown");
    ui::Bitmap picture(image.width, image.height);
    const int n = image.components;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::int32_t* sample = &image.samples[i * n];
        const std::uint32_t red = eightBits(sample[0], image);
        const std::uint32_t green = n >= 3 ? eightBits(sample[1], image) : red;
        const std::uint32_t blue = n >= 3 ? eightBits(sample[2], image) : red;
        const std::uint32_t alpha = n == 4 ? eightBits(sample[3], image) : 0xFF;
        picture.pixels[i] = alpha << 24 | red << 16 | green << 8 | blue;
    }
    return picture;
}

std::string encodeJpeg2000Picture(const ui::Bitmap& picture, bool jp2Container) {
    Jpeg2000Image image;
    image.width = picture.width;
    image.height = picture.height;
    image.components = 3;
    image.samples.reserve(picture.pixels.size() * 3);
    for (std::uint32_t pixel : picture.pixels) {
        image.samples.push_back(static_cast<std::int32_t>((pixel >> 16) & 0xFF));
        image.samples.push_back(static_cast<std::int32_t>((pixel >> 8) & 0xFF));
        image.samples.push_back(static_cast<std::int32_t>(pixel & 0xFF));
    }
    return encodeJpeg2000(image, jp2Container ? Jpeg2000Container::Jp2 : Jpeg2000Container::Codestream);
}

void registerJpeg2000Pictures() {
    ui::registerPictureFormat(
        ui::PictureFormat{u"jp2", kDescription, decodeJpeg2000Picture,
                          [](const ui::Bitmap& picture) { return encodeJpeg2000Picture(picture, true); }});
    for (const char16_t* extension : {u"j2k", u"jpc"}) {
        ui::registerPictureFormat(
            ui::PictureFormat{extension, kDescription, decodeJpeg2000Picture,
                              [](const ui::Bitmap& picture) { return encodeJpeg2000Picture(picture, false); }});
    }
}

}  // namespace imaging
