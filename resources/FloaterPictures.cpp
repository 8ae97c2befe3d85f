#include "resources/FloaterPictures.h"

#include "resources/Canvas.h"

namespace resources {

namespace {

constexpr std::uint32_t kOutline = 0x505050;
constexpr std::uint32_t kBase = 0x8C8C8C;
constexpr std::uint32_t kBaseGroove = 0x5A5A5A;

// The bulb: a round glass on a short neck, with a screw base of two grooves.
void drawBulb(Canvas& canvas, std::uint32_t glass, std::uint32_t highlight) {
    canvas.fillCircle(8.0, 6.5, 5.6, kOutline);
    canvas.fillRect(5.6, 9.0, 10.4, 12.0, kOutline);
    canvas.fillCircle(8.0, 6.5, 4.7, glass);
    canvas.fillRect(6.5, 9.0, 9.5, 11.5, glass);
    canvas.fillCircle(6.4, 4.8, 1.4, highlight);
    canvas.fillRect(5.5, 11.5, 10.5, 15.0, kBase);
    canvas.fillRect(5.5, 12.5, 10.5, 13.0, kBaseGroove);
    canvas.fillRect(5.5, 14.0, 10.5, 14.5, kBaseGroove);
}

}  // namespace

ui::Bitmap unlitBulbPicture() {
    Canvas canvas(16, 16);
    drawBulb(canvas, 0xE6E6E6, 0xFFFFFF);
    return canvas.bitmap();
}

ui::Bitmap litBulbPicture() {
    Canvas canvas(16, 16);
    // Rays first, so the bulb covers their inner ends.
    constexpr std::uint32_t kRay = 0xFFC800;
    canvas.line(8.0, 0.3, 8.0, 1.6, 1.2, kRay);
    canvas.line(1.0, 6.5, 2.2, 6.5, 1.2, kRay);
    canvas.line(13.8, 6.5, 15.0, 6.5, 1.2, kRay);
    canvas.line(2.2, 1.0, 3.2, 2.0, 1.2, kRay);
    canvas.line(13.8, 1.0, 12.8, 2.0, 1.2, kRay);
    drawBulb(canvas, 0xFFF03C, 0xFFFFC8);
    return canvas.bitmap();
}

ui::Bitmap crossedBulbPicture() {
    Canvas canvas(16, 16);
    drawBulb(canvas, 0xE6E6E6, 0xFFFFFF);
    constexpr std::uint32_t kCross = 0xE01010;
    canvas.line(2.0, 2.0, 14.0, 14.0, 2.4, kCross);
    canvas.line(14.0, 2.0, 2.0, 14.0, 2.4, kCross);
    return canvas.bitmap();
}

ui::Bitmap goToRecordSystemGlyph() {
    Canvas canvas(16, 16);
    // A record card with ruled lines...
    canvas.fillRect(6.0, 1.0, 15.0, 15.0, 0x404040);
    canvas.fillRect(7.0, 2.0, 14.0, 14.0, 0xFFFFFF);
    for (double y : {4.5, 7.0, 9.5, 12.0}) canvas.fillRect(9.0, y, 13.0, y + 1.0, 0x9AB4D8);
    // ...and a green arrow pointing into it.
    constexpr std::uint32_t kArrow = 0x1E9628;
    canvas.fillRect(0.5, 6.5, 6.5, 9.5, kArrow);
    canvas.fill(
        [](double x, double y) {
            // A triangle with its tip at (10, 8) and its back edge at x = 5.5 from y = 3.5 to 12.5.
            if (x < 5.5 || x > 10.0) return false;
            const double halfHeight = 4.5 * (10.0 - x) / 4.5;
            return y >= 8.0 - halfHeight && y <= 8.0 + halfHeight;
        },
        kArrow);
    return canvas.bitmap();
}

}  // namespace resources
