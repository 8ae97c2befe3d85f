#include <gtest/gtest.h>

#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Label.h"
#include "toolbox/DisplayHelpers.h"

namespace {

using platform::UString;
namespace colors = ui::colors;

TEST(MVContrastColor, SilverBehindBasicColoursGreyBehindSilverWhiteOtherwise) {
    struct Case {
        ui::Color given;
        ui::Color expected;
    };
    const Case cases[] = {
        {colors::Black, colors::Silver},   {colors::Maroon, colors::Silver}, {colors::Red, colors::Silver},
        {colors::Green, colors::Silver},   {colors::Olive, colors::Silver},  {colors::Lime, colors::Silver},
        {colors::Yellow, colors::Silver},  {colors::Navy, colors::Silver},   {colors::Purple, colors::Silver},
        {colors::Teal, colors::Silver},    {colors::Gray, colors::Silver},   {colors::Blue, colors::Silver},
        {colors::Fuchsia, colors::Silver}, {colors::Aqua, colors::Silver},   {colors::White, colors::Silver},
        {colors::Silver, colors::Gray},    {colors::BtnFace, colors::White}, {0x123456, colors::White},
        {0x000001, colors::White},         {0xC0C0C1, colors::White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.given);
        EXPECT_EQ(toolbox::MVContrastColor(c.given), c.expected);
    }
}

// The headless widgetset measures every character as half the font's height, rounded up.
TEST(MVBlankPadding, AddsBlanksUntilDigitsAndExtraPixelsFit) {
    platform::MemoryPlatform memory;
    ui::Label label(nullptr, u"Label1");
    struct Case {
        int fontHeight;
        int digits;
        int extraPixels;
        std::size_t blanks;
    };
    const Case cases[] = {
        {11, 3, 5, 4},  // 6 px each: room for 5 + 18 = 23 px takes four blanks (24 px)
        {10, 2, 5, 3},  // 5 px each: 15 px fits three blanks exactly
        {10, 1, 5, 2},  // 10 px
        {12, 0, 0, 1},  // never fewer than one
        {12, 4, 0, 4},  // 24 px
        {0, 3, 5, 1},   // a font that measures nothing still gets its one blank, and no endless loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fontHeight << "px font, " << c.digits << " digits, " << c.extraPixels
                                        << " extra");
        ui::Font font = label.font();
        font.height = c.fontHeight;
        label.setFont(font);
        EXPECT_EQ(toolbox::MVBlankPadding(label, c.digits, c.extraPixels), UString(c.blanks, u' '));
    }
}

}  // namespace
