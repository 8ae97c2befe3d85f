/*
 * Turns a data set the component saved as explicit little endian into a file whose pixel data is
 * encapsulated JPEG 2000. writeEncapsulatedFile saves the image with a two-byte pixel data and
 * reads the file back. It rebuilds the meta header through metaWithSyntax, with the requested
 * transfer syntax UID and a recomputed group length. It then copies the data set's elements
 * unchanged and appends the pixel data as an undefined-length item sequence. jpeg2000Frame
 * produces those fragments through the imaging library.
 */
#include "tests/dicom/component/EncapsulatedImages.h"

#include <fstream>
#include <stdexcept>

#include "platform/Text.h"
#include "platform/imaging/Jpeg2000.h"

namespace dicomtest {

namespace {

constexpr std::size_t kMetaStart = 132;  // after the preamble and "DICM"

// Reads `size` bytes at offset `at` as a little-endian value, building it from the highest byte
// down. For example, bytes 0x34 0x12 give 0x1234. bytes.at throws std::out_of_range past the end
// of the string.
std::uint32_t readLe(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

void appendLe(std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

void appendTag(std::string& out, std::uint16_t group, std::uint16_t element) {
    appendLe(out, group, 2);
    appendLe(out, element, 2);
}

// In explicit VR these value representations carry two reserved bytes and a four-byte length, so
// their element header is 12 bytes rather than 8.
bool hasLongLength(const std::string& vr) {
    return vr == "OB" || vr == "OW" || vr == "OF" || vr == "SQ" || vr == "UT" || vr == "UN";
}

// The meta header's elements (after its group length) with the transfer syntax replaced.
std::string metaWithSyntax(const std::string& file, const char* transferSyntaxUid, std::size_t& datasetStart) {
    // The first meta element must be group 0002 element 0000, read here as one four-byte tag
    // value. Its length field sits at offset 140 and gives the size of the rest of the meta
    // header.
    if (file.size() < kMetaStart + 12 || file.compare(128, 4, "DICM") != 0 || readLe(file, kMetaStart, 4) != 0x0002) {
        throw std::runtime_error("the saved file has no meta header with a group length");
    }
    // The 12 is the group length element itself: tag 4, VR 2, length 2 and value 4 bytes.
    const std::size_t end = kMetaStart + 12 + readLe(file, kMetaStart + 8, 4);
    std::string meta;
    for (std::size_t at = kMetaStart + 12; at < end;) {
        // Only the element number is compared, because every element up to `end` belongs to group
        // 0002.
        const std::uint32_t element = readLe(file, at + 2, 2);
        const std::string vr = file.substr(at + 4, 2);
        const std::size_t header = hasLongLength(vr) ? 12 : 8;
        const std::size_t length = hasLongLength(vr) ? readLe(file, at + 8, 4) : readLe(file, at + 6, 2);
        if (element == 0x0010) {
            std::string uid = transferSyntaxUid;
            // DICOM values must have even length, so a UID of odd length gets one NUL: 21
            // characters become 22, while 22 stay 22.
            if (uid.size() % 2 != 0) uid.push_back('\0');
            appendTag(meta, 0x0002, 0x0010);
            meta += "UI";
            appendLe(meta, static_cast<std::uint32_t>(uid.size()), 2);
            meta += uid;
        } else {
            meta += file.substr(at, header + length);
        }
        at += header + length;
    }
    // The data set proper starts right after the old meta header. The caller copies from here, so
    // a changed UID length cannot shift it.
    datasetStart = end;
    return meta;
}

}  // namespace

std::string jpeg2000Frame(int columns, int rows, int samples, int precision, const std::vector<std::int32_t>& values) {
    imaging::Jpeg2000Image image;
    image.width = columns;
    image.height = rows;
    image.components = samples;
    image.precision = precision;
    image.samples = values;
    return imaging::encodeJpeg2000(image, imaging::Jpeg2000Container::Codestream);
}

void writeEncapsulatedFile(dicom::IDicomDataSet& image, const std::vector<std::string>& fragments,
                           const char* transferSyntaxUid, const std::filesystem::path& file) {
    // Saved with a two-byte pixel data, which is the file's last element: its 12-byte header and value go.
    image.SetByteArray(0x7FE0, 0x0010, {0, 0}, true);
    image.SaveToFile(platform::fromUtf8(file.string()), dicom::tsExplicitLittleEndian);
    std::string saved;
    {
        std::ifstream in(file, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    // These 14 bytes are the 12-byte OB header plus the two value bytes written above. The tag is
    // read as one value with group 7FE0 in its low half.
    constexpr std::size_t kPixelElement = 14;
    if (saved.size() < kPixelElement || readLe(saved, saved.size() - kPixelElement, 4) != 0x00107FE0) {
        throw std::runtime_error("the saved file does not end with its pixel data");
    }
    std::size_t datasetStart = 0;
    const std::string meta = metaWithSyntax(saved, transferSyntaxUid, datasetStart);

    // Only the preamble and DICM are kept verbatim. The group length is written anew because the
    // replacement UID can change the meta header's size.
    std::string out = saved.substr(0, kMetaStart);
    appendTag(out, 0x0002, 0x0000);
    out += "UL";
    appendLe(out, 4, 2);
    appendLe(out, static_cast<std::uint32_t>(meta.size()), 4);
    out += meta;
    // Copies every element between the meta header and the old pixel element unchanged.
    out += saved.substr(datasetStart, saved.size() - kPixelElement - datasetStart);
    appendTag(out, 0x7FE0, 0x0010);
    out += "OB";
    appendLe(out, 0, 2);
    // With undefined length, the value is a run of items closed by the sequence delimiter written
    // after the loop.
    appendLe(out, 0xFFFFFFFFu, 4);
    appendTag(out, 0xFFFE, 0xE000);  // the Basic Offset Table, empty
    appendLe(out, 0, 4);
    for (const std::string& fragment : fragments) {
        appendTag(out, 0xFFFE, 0xE000);
        // An odd fragment gets one NUL so that each item length is even: 1001 bytes become 1002.
        const std::size_t padded = fragment.size() + fragment.size() % 2;
        appendLe(out, static_cast<std::uint32_t>(padded), 4);
        out += fragment;
        out.resize(out.size() + padded - fragment.size(), '\0');
    }
    appendTag(out, 0xFFFE, 0xE0DD);  // the sequence's end
    appendLe(out, 0, 4);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << out;
}

}  // namespace dicomtest
