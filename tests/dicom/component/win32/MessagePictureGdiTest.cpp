// The message picture drawn with real GDI (the Win32 widgetset's fonts and TextOut): black, its red text word-wrapped
// and centred line by line as the widgetset measures it.
#include <gtest/gtest.h>

#include <algorithm>

#include "dicom/Placeholders.h"
#include "platform/win32/Win32Platform.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

struct Ink {
    int left = -1;
    int right = -1;
};

// Where the picture's rows [top, bottom) have anything but black.
Ink inkBetween(const ui::Bitmap& picture, int top, int bottom) {
    Ink ink;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) == kBlack) continue;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

TEST(MessagePictureGdi, TheTextIsRedWrappedAndCentredLineByLine) {
    platform::Win32Platform win32;
    const platform::UString first = u"Bilden kunde inte visas!";
    const platform::UString message = first + u"\rError in GetGraphic:\r\rthe frame does not decode";
    const ui::Bitmap picture = dicom::messagePicture(message, 0, 0);
    ASSERT_EQ(picture.width, 450);
    ASSERT_EQ(picture.height, 400);

    // Every pixel is opaque, black or a shade of the text's red (smoothed edges blend it with the black).
    bool fullRed = false;
    for (std::uint32_t pixel : picture.pixels) {
        ASSERT_EQ(pixel & 0xFF00FFFFu, kBlack) << std::hex << pixel;
        fullRed = fullRed || pixel == 0xFFFF0000u;
    }
    EXPECT_TRUE(fullRed);

    const ui::Font font{u"Times New Roman", 13, ui::colors::Red, true};
    ui::Widgetset& widgets = win32.widgetset;
    const int line = widgets.lineHeight(font);
    ASSERT_GT(line, 8);
    // The first line is centred on its measured width (a glyph may stand a pixel or two inside its advance).
    const Ink top = inkBetween(picture, 0, line);
    const int left = (450 - widgets.textWidth(font, first)) / 2;
    EXPECT_NEAR(top.left, left, 3);
    EXPECT_NEAR(449 - top.right, left, 4);
    // Lines two and four have text, line three is empty, nothing after line four.
    EXPECT_GE(inkBetween(picture, line, 2 * line).left, 0);
    EXPECT_EQ(inkBetween(picture, 2 * line + 2, 3 * line - 2).left, -1);
    EXPECT_GE(inkBetween(picture, 3 * line, 4 * line).left, 0);
    EXPECT_EQ(inkBetween(picture, 4 * line + 2, 400).left, -1);
}

TEST(MessagePictureGdi, ALongMessageWrapsInsideTheSmallPicture) {
    platform::Win32Platform win32;
    const ui::Bitmap picture = dicom::messagePicture32(u"Modalitet: MR\rSerie: 20240101 120000\rSerienummer: 7");
    ASSERT_EQ(picture.width, 105);
    const ui::Font font{u"Times New Roman", 13, ui::colors::Red, true};
    const int line = win32.widgetset.lineHeight(font);
    // "Serie: 20240101 120000" is wider than 105 pixels: four lines, each inside the picture.
    EXPECT_GT(win32.widgetset.textWidth(font, u"Serie: 20240101 120000"), 105);
    EXPECT_GE(inkBetween(picture, 3 * line, 4 * line).left, 0);
    EXPECT_EQ(inkBetween(picture, 4 * line + 2, picture.height).left, -1);
}

}  // namespace
