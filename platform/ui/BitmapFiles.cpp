/*
 * Converts between a Bitmap and the bytes of a bitmap file. The encoder writes the 14-byte file
 * header and the 40-byte info header through the little-endian writers, then the pixel rows
 * bottom-up, each padded by rowSize. The decoder reads the same header fields through the matching
 * readers and rejects any layout it does not handle with platform::Error. It then copies the rows
 * in either stored order into a Bitmap whose pixels hold alpha, red, green and blue from the high
 * byte down.
 */
#include "platform/ui/BitmapFiles.h"

#include <cstdint>

#include "platform/Error.h"

namespace ui {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// Pictures larger than this on a side are not ones this program makes or reads.
constexpr std::int64_t kMaxSide = 65535;

void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint32_t get16(const std::string& in, std::size_t at) {
    return static_cast<std::uint8_t>(in[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[at + 1])) << 8;
}

std::uint32_t get32(const std::string& in, std::size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}

// Rounds a row's byte count up to a multiple of four. For example, width 5 at 24 bits gives 15
// bytes, then (15 + 3) / 4 * 4 = 16.
std::size_t rowSize(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * (bitsPerPixel / 8) + 3) / 4 * 4;
}

platform::Error notABitmap(const char16_t* why) {
    return platform::Error(UString(u"Not a bitmap file this program reads: ") + why);
}

}  // namespace

std::string encodeBitmapFile(const Bitmap& picture, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) throw platform::Error(u"Bitmap files are written with 24 or 32 bits");
    // The pixel vector must hold exactly width × height entries, since at(x, y) below indexes it
    // for every point.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        throw platform::Error(u"An empty picture cannot be written as a bitmap file");
    }
    const std::size_t stride = rowSize(picture.width, bitsPerPixel);
    const std::size_t imageSize = stride * picture.height;
    std::string out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
    out += "BM";
    put32(out, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + imageSize));
    put32(out, 0);
    // The pixels start straight after the two headers, at byte 54.
    put32(out, kFileHeaderSize + kInfoHeaderSize);
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(picture.width));
    put32(out, static_cast<std::uint32_t>(picture.height));  // positive: bottom-up
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, 0);  // BI_RGB
    put32(out, static_cast<std::uint32_t>(imageSize));
    put32(out, 3780);  // 96 dots per inch
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    // The last picture row is written first, because a positive height in the header means the
    // file stores its rows bottom-up.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel = picture.at(x, y);
            out.push_back(static_cast<char>(pixel & 0xFF));
            out.push_back(static_cast<char>((pixel >> 8) & 0xFF));
            out.push_back(static_cast<char>((pixel >> 16) & 0xFF));
            if (bitsPerPixel == 32) out.push_back(static_cast<char>(pixel >> 24));
        }
        // Pads the row out to the stride with zeros. With width 5 at 24 bits, 15 bytes were
        // written, so one zero byte is added.
        out.append(stride - (out.size() - start), '\0');
    }
    return out;
}

Bitmap decodeBitmapFile(const std::string& bytes) {
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        throw notABitmap(u"no bitmap header");
    }
    const std::uint32_t offset = get32(bytes, 10);
    const std::uint32_t headerSize = get32(bytes, 14);
    // Casting to int32 first makes a stored negative height sign-extend, so topDown can detect it
    // below.
    const std::int64_t width = static_cast<std::int32_t>(get32(bytes, 18));
    const std::int64_t signedHeight = static_cast<std::int32_t>(get32(bytes, 22));
    const int bitsPerPixel = static_cast<int>(get16(bytes, 28));
    const std::uint32_t compression = get32(bytes, 30);
    if (headerSize < kInfoHeaderSize) throw notABitmap(u"an old-style header");
    if (bitsPerPixel != 24 && bitsPerPixel != 32) throw notABitmap(u"not 24 or 32 bits per pixel");
    if (compression != 0 && !(compression == 3 && bitsPerPixel == 32)) throw notABitmap(u"compressed pixels");
    const bool topDown = signedHeight < 0;
    const std::int64_t height = topDown ? -signedHeight : signedHeight;
    // The limit also keeps width and height within int for the casts that follow.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) throw notABitmap(u"an impossible size");
    const std::size_t stride = rowSize(static_cast<int>(width), bitsPerPixel);
    // A start offset past the end is rejected first, so the subtraction cannot wrap. Dividing by
    // the stride, rather than multiplying stride by height, keeps the check itself from
    // overflowing.
    if (offset > bytes.size() || (bytes.size() - offset) / stride < static_cast<std::size_t>(height)) {
        throw notABitmap(u"fewer pixels than the header declares");
    }
    Bitmap picture(static_cast<int>(width), static_cast<int>(height));
    bool anyAlpha = false;
    for (int y = 0; y < picture.height; ++y) {
        // Chooses which stored row to read. In a bottom-up file, picture row 0 is the last stored
        // row.
        const std::size_t row = offset + stride * static_cast<std::size_t>(topDown ? y : picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
            const auto byte = [&](std::size_t i) {
                return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i]));
            };
            const std::uint32_t alpha = bitsPerPixel == 32 ? byte(at + 3) : 0xFF;
            anyAlpha = anyAlpha || alpha != 0;
            // The file stores each pixel as blue, green, red (then alpha), and they are packed
            // back here with blue in the lowest byte.
            picture.at(x, y) = alpha << 24 | byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at);
        }
    }
    // A 32-bit file whose fourth bytes are all zero was written without alpha (as most programs write them): its
    // pixels are meant to be seen.
    if (!anyAlpha) {
        for (std::uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
    }
    return picture;
}

}  // namespace ui
