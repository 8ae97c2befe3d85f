// A tiny anti-aliased rasteriser for the program's own pictures: shapes are sampled 4 by 4 times per pixel and
// blended over what is already there.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/Graphics.h"

namespace resources {

class Canvas {
public:
    Canvas(int width, int height) : bitmap_(width, height) {}

    // Fills the part of the picture where `inside(x, y)` holds (coordinates in pixels, fractions allowed) with the
    // colour 0xRRGGBB at the given opacity.
    void fill(const std::function<bool(double x, double y)>& inside, std::uint32_t rgb, double opacity = 1.0);

    void fillCircle(double cx, double cy, double radius, std::uint32_t rgb);
    void fillRect(double left, double top, double right, double bottom, std::uint32_t rgb);
    // A line of the given thickness with round ends.
    void line(double x1, double y1, double x2, double y2, double thickness, std::uint32_t rgb);

    const ui::Bitmap& bitmap() const { return bitmap_; }

private:
    ui::Bitmap bitmap_;
};

}  // namespace resources
