#include "toolbox/DisplayHelpers.h"

#include <algorithm>
#include <array>

#include "platform/Platform.h"
#include "platform/ui/Widgetset.h"

namespace toolbox {

ui::Color MVContrastColor(ui::Color color) {
    namespace c = ui::colors;
    static constexpr std::array<ui::Color, 15> kOnSilver = {c::Black, c::Maroon, c::Red,     c::Green,  c::Olive,
                                                            c::Lime,  c::Yellow, c::Navy,    c::Purple, c::Teal,
                                                            c::Gray,  c::Blue,   c::Fuchsia, c::Aqua,   c::White};
    if (std::find(kOnSilver.begin(), kOnSilver.end(), color) != kOnSilver.end()) return c::Silver;
    if (color == c::Silver) return c::Gray;
    return c::White;
}

platform::UString MVBlankPadding(const ui::Control& control, int digits, int extraPixels) {
    ui::Widgetset& widgets = platform::widgetset();
    const ui::Font& font = control.font();
    const int wanted = extraPixels + digits * widgets.textWidth(font, u"0");
    platform::UString blanks = u" ";
    // A font whose blank measures nothing (a zero-height font) would never reach the width; one blank is then
    // all the room there is to give.
    if (widgets.textWidth(font, blanks) <= 0) return blanks;
    while (widgets.textWidth(font, blanks) < wanted) blanks.push_back(u' ');
    return blanks;
}

}  // namespace toolbox
