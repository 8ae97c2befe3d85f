// Colours, fonts, geometry and small pictures of the component layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace ui {

using platform::UString;

// Colours as the platform's TColor: 0x00BBGGRR (the least significant byte is red).
using Color = std::uint32_t;
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// The colour as an opaque pixel of a Bitmap (0xFFRRGGBB).
constexpr std::uint32_t opaquePixel(Color color) {
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
namespace colors {
constexpr Color Black = 0x000000, Maroon = 0x000080, Green = 0x008000, Olive = 0x008080, Navy = 0x800000,
                Purple = 0x800080, Teal = 0x808000, Gray = 0x808080, Silver = 0xC0C0C0, Red = 0x0000FF, Lime = 0x00FF00,
                Yellow = 0x00FFFF, Blue = 0xFF0000, Fuchsia = 0xFF00FF, Aqua = 0xFFFF00, White = 0xFFFFFF;
// The face colour of buttons and panels under the "Windows" style.
constexpr Color BtnFace = 0xF0F0F0;
// The shadow of buttons and panels, and the background of windows' content, under the same style.
constexpr Color BtnShadow = 0xA0A0A0;
constexpr Color Window = 0xFFFFFF;
}  // namespace colors

struct Font {
    UString name = u"MS Sans Serif";
    int height = 11;  // character height in pixels
    Color color = colors::Black;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// A small picture in 32-bit pixels 0xAARRGGBB, rows top to bottom; alpha 0 is transparent.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
};

}  // namespace ui
