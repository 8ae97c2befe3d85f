/*
 * Draws the placeholder pictures: each is a black bitmap with bold Times New Roman text wrapped
 * and centred over it, its size given in points and turned into pixels for a 96-dpi screen.
 */
#include "dicom/Placeholders.h"

#include "platform/ui/PictureText.h"

namespace dicom {

namespace {

// Font sizes in points at the screen's 96 dots per inch.
constexpr int pixelsOfPoints(int points) {
    // Rounds to the nearest pixel: 12 points give (1152 + 36) / 72 = 16, and 10 points give 996 /
    // 72 = 13.
    return (points * 96 + 36) / 72;
}

ui::Bitmap textPicture(const platform::UString& text, int width, int height, int points, ui::Color color) {
    ui::Bitmap picture(width, height);
    for (std::uint32_t& pixel : picture.pixels) pixel = ui::opaquePixel(ui::colors::Black);
    const ui::Font font{u"Times New Roman", pixelsOfPoints(points), color, true};
    ui::drawWrappedCentredText(picture, font, text);
    return picture;
}

}  // namespace

ui::Bitmap noPreviewPicture() {
    return textPicture(u"\rNo preview\r\ravailable", kPlaceholderWidth, kPlaceholderHeight, 12, ui::rgb(0, 255, 255));
}

ui::Bitmap notFetchedPicture() {
    return textPicture(u"\rBilden hämtades inte!\rKontrollera felen\rpå DICOM-servern", kPlaceholderWidth,
                       kPlaceholderHeight, 10, ui::colors::Red);
}

ui::Bitmap messagePicture(const platform::UString& message, int width, int height) {
    // The 450 by 400 default applies only when both are 0; a single zero dimension is passed on
    // unchanged.
    if (width == 0 && height == 0) {
        width = 450;
        height = 400;
    }
    return textPicture(message, width, height, 10, ui::colors::Red);
}

ui::Bitmap messagePicture32(const platform::UString& message) {
    return messagePicture(message, kPlaceholderWidth, kPlaceholderHeight);
}

}  // namespace dicom
