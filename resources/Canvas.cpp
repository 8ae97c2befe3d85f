#include "resources/Canvas.h"

#include <algorithm>
#include <cmath>

namespace resources {

namespace {

constexpr int kSamples = 4;

std::uint32_t channel(std::uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Source-over blending of a colour with coverage `alpha` (0..1) onto a straight-alpha ARGB pixel.
std::uint32_t blend(std::uint32_t dst, std::uint32_t rgb, double alpha) {
    const double dstAlpha = channel(dst, 24) / 255.0;
    const double outAlpha = alpha + dstAlpha * (1.0 - alpha);
    if (outAlpha <= 0.0) return 0;
    auto mix = [&](int shift) {
        const double src = channel(rgb, shift);
        const double old = channel(dst, shift);
        return static_cast<std::uint32_t>(std::lround((src * alpha + old * dstAlpha * (1.0 - alpha)) / outAlpha));
    };
    return (static_cast<std::uint32_t>(std::lround(outAlpha * 255.0)) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

}  // namespace

void Canvas::fill(const std::function<bool(double, double)>& inside, std::uint32_t rgb, double opacity) {
    for (int y = 0; y < bitmap_.height; ++y) {
        for (int x = 0; x < bitmap_.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
                }
            }
            if (hits == 0) continue;
            const double coverage = opacity * hits / (kSamples * kSamples);
            bitmap_.at(x, y) = blend(bitmap_.at(x, y), rgb, coverage);
        }
    }
}

void Canvas::fillCircle(double cx, double cy, double radius, std::uint32_t rgb) {
    fill([=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; }, rgb);
}

void Canvas::fillRect(double left, double top, double right, double bottom, std::uint32_t rgb) {
    fill([=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; }, rgb);
}

void Canvas::line(double x1, double y1, double x2, double y2, double thickness, std::uint32_t rgb) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    const double half = thickness / 2.0;
    fill(
        [=](double x, double y) {
            double t = lengthSquared > 0 ? ((x - x1) * dx + (y - y1) * dy) / lengthSquared : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double px = x1 + t * dx - x;
            const double py = y1 + t * dy - y;
            return px * px + py * py <= half * half;
        },
        rgb);
}

}  // namespace resources
