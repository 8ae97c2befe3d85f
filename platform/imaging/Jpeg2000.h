// JPEG 2000 through OpenJPEG: the one decoder and encoder of the program, for picture files (".jp2", ".j2k",
// ".jpc") and for the frames of DICOM data sets compressed with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace imaging {

// Decoded samples, interleaved (for colour: the components of one pixel together), rows from the top.
struct Jpeg2000Image {
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 colour (red, green, blue), 4 with alpha
    int precision = 8;   // bits per sample
    bool isSigned = false;
    std::vector<std::int32_t> samples;  // width * height * components
};

// The two ways JPEG 2000 is stored: the JP2 file (".jp2", with its boxes) and the bare codestream (".j2k", ".jpc",
// and the frames of DICOM data sets).
enum class Jpeg2000Container { Jp2, Codestream };

// Decodes a JP2 file or a codestream (told apart by their first bytes). Components must share one size, precision
// (1 to 16 bits) and sign; anything that does not decode, or decodes into something else: platform::Error.
Jpeg2000Image decodeJpeg2000(const std::uint8_t* data, std::size_t size);

// Encodes the image losslessly (reversible 5/3 wavelet). platform::Error for an impossible image.
std::string encodeJpeg2000(const Jpeg2000Image& image, Jpeg2000Container container);

}  // namespace imaging
