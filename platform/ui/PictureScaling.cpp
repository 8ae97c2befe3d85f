#include "platform/ui/PictureScaling.h"

#include <algorithm>

namespace ui {

Bitmap scaledToFit(const Bitmap& picture, int longestSide) {
    const int longer = std::max(picture.width, picture.height);
    if (longer <= longestSide || longestSide <= 0 || picture.empty()) return picture;
    const int width = std::max(1, static_cast<int>(static_cast<long long>(picture.width) * longestSide / longer));
    const int height = std::max(1, static_cast<int>(static_cast<long long>(picture.height) * longestSide / longer));
    Bitmap scaled(width, height);
    for (int y = 0; y < height; ++y) {
        const int top = static_cast<int>(static_cast<long long>(y) * picture.height / height);
        const int bottom = std::max(top + 1, static_cast<int>(static_cast<long long>(y + 1) * picture.height / height));
        for (int x = 0; x < width; ++x) {
            const int left = static_cast<int>(static_cast<long long>(x) * picture.width / width);
            const int right =
                std::max(left + 1, static_cast<int>(static_cast<long long>(x + 1) * picture.width / width));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const std::uint32_t pixel = picture.at(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += (pixel >> (c * 8)) & 0xFF;
                }
            }
            const std::uint64_t count = static_cast<std::uint64_t>(bottom - top) * (right - left);
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) pixel |= static_cast<std::uint32_t>((sum[c] + count / 2) / count) << (c * 8);
            scaled.at(x, y) = pixel;
        }
    }
    return scaled;
}

}  // namespace ui
