#include "platform/ui/win32/Pictures.h"

#include <cstdint>
#include <vector>

#include "platform/ui/win32/FontCache.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

namespace {

// A 32-bit top-down DIB section; its pixels, little-endian, are laid out as 0xAARRGGBB values are.
GdiObject<HBITMAP> dibSection(int width, int height, std::uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as the model's rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    *bits = static_cast<std::uint32_t*>(memory);
    return bitmap;
}

// AlphaBlend wants the colours multiplied by their alpha already.
std::uint32_t premultiplied(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * alpha + 127) / 255 << shift; };
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

bool valid(const Bitmap& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height;
}

}  // namespace

void drawPicture(HDC dc, int x, int y, const Bitmap& picture) {
    if (!valid(picture)) return;
    std::uint32_t* bits = nullptr;
    GdiObject<HBITMAP> bitmap = dibSection(picture.width, picture.height, &bits);
    if (bitmap == nullptr) return;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) bits[i] = premultiplied(picture.pixels[i]);
    GdiFlush();
    MemoryDc source(dc);
    Selection selected(source.get(), bitmap.get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, picture.width, picture.height, source.get(), 0, 0, picture.width, picture.height, blend);
}

void drawPictureScaled(HDC dc, const RECT& target, const Bitmap& picture) {
    if (!valid(picture) || target.right <= target.left || target.bottom <= target.top) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top-down, as the model's rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int previousMode = SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0,
                  picture.width, picture.height, picture.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
}

void drawTextOnPicture(Bitmap& picture, HFONT font, Color color, Point at, const platform::UString& text) {
    if (!valid(picture) || text.empty()) return;
    std::uint32_t* bits = nullptr;
    GdiObject<HBITMAP> bitmap = dibSection(picture.width, picture.height, &bits);
    if (bitmap == nullptr) return;
    // GDI clears the alpha byte of every pixel it draws, so with all of them opaque beforehand the drawn ones show.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) bits[i] = picture.pixels[i] | 0xFF000000u;
    {
        ScreenDc screen;
        MemoryDc dc(screen.get());
        Selection selectedBitmap(dc.get(), bitmap.get());
        Selection selectedFont(dc.get(), font);
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), colorRef(color));
        TextOutW(dc.get(), at.x, at.y, platform::win32::wide(text), static_cast<int>(text.size()));
        GdiFlush();
    }
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if (bits[i] != (picture.pixels[i] | 0xFF000000u)) picture.pixels[i] = bits[i] | 0xFF000000u;
    }
}

IconHandle iconFromPicture(const Bitmap& picture) {
    if (!valid(picture)) return nullptr;
    std::uint32_t* bits = nullptr;
    GdiObject<HBITMAP> colour = dibSection(picture.width, picture.height, &bits);
    if (colour == nullptr) return nullptr;
    // Drawn without alpha, an icon shows its colour bits wherever the mask lets them through, so the
    // transparent pixels must carry no colour.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        bits[i] = (picture.pixels[i] >> 24) == 0 ? 0 : picture.pixels[i];
    }
    GdiFlush();

    // The mask is one bit a pixel, rows padded to 16 bits; a set bit leaves the screen as it is.
    const int stride = (picture.width + 15) / 16 * 2;
    std::vector<std::uint8_t> maskBits(static_cast<std::size_t>(stride) * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if ((picture.at(x, y) >> 24) == 0) {
                maskBits[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    GdiObject<HBITMAP> mask(CreateBitmap(picture.width, picture.height, 1, 1, maskBits.data()));
    if (mask == nullptr) return nullptr;

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask.get();
    info.hbmColor = colour.get();
    // The icon gets copies of both bitmaps, so ours go when this returns.
    return IconHandle(CreateIconIndirect(&info));
}

}  // namespace ui::win32
