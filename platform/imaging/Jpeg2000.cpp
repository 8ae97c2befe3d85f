#include "platform/imaging/Jpeg2000.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/Error.h"

namespace imaging {

namespace {

constexpr std::uint8_t kJp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint8_t kCodestreamSignature[] = {0xFF, 0x4F, 0xFF, 0x51};
// Beyond this a picture is not one this program shows; refusing it keeps a hostile header from sizing buffers.
constexpr std::uint64_t kMaxSamples = 1ull << 28;

struct CodecCloser {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamCloser {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageCloser {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// The encoded bytes, read or written through OpenJPEG's stream callbacks.
struct Buffer {
    const std::uint8_t* input = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    std::string output;
};

OPJ_SIZE_T readBytes(void* into, OPJ_SIZE_T count, void* user) {
    auto* buffer = static_cast<Buffer*>(user);
    const std::size_t left = buffer->size - buffer->position;
    if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t taken = std::min<std::size_t>(left, count);
    std::memcpy(into, buffer->input + buffer->position, taken);
    buffer->position += taken;
    return taken;
}

OPJ_SIZE_T writeBytes(void* from, OPJ_SIZE_T count, void* user) {
    auto* buffer = static_cast<Buffer*>(user);
    if (buffer->position + count > buffer->output.size()) buffer->output.resize(buffer->position + count);
    std::memcpy(buffer->output.data() + buffer->position, from, count);
    buffer->position += count;
    return count;
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* user) {
    auto* buffer = static_cast<Buffer*>(user);
    if (count < 0) {
        const auto back = static_cast<std::size_t>(-count);
        if (back > buffer->position) return -1;
        buffer->position -= back;
    } else if (buffer->input != nullptr) {
        buffer->position = std::min<std::size_t>(buffer->size, buffer->position + static_cast<std::size_t>(count));
    } else {
        // The JP2 writer skips over box headers it fills in later.
        buffer->position += static_cast<std::size_t>(count);
        if (buffer->position > buffer->output.size()) buffer->output.resize(buffer->position);
    }
    return count;
}

OPJ_BOOL seekTo(OPJ_OFF_T offset, void* user) {
    auto* buffer = static_cast<Buffer*>(user);
    if (offset < 0) return OPJ_FALSE;
    if (buffer->input != nullptr && static_cast<std::size_t>(offset) > buffer->size) return OPJ_FALSE;
    buffer->position = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
}

std::unique_ptr<opj_stream_t, StreamCloser> streamOver(Buffer& buffer, bool input) {
    std::unique_ptr<opj_stream_t, StreamCloser> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input));
    if (!stream) throw platform::Error(u"JPEG 2000: no memory for a stream");
    opj_stream_set_user_data(stream.get(), &buffer, nullptr);
    if (input) {
        opj_stream_set_user_data_length(stream.get(), buffer.size);
        opj_stream_set_read_function(stream.get(), readBytes);
    } else {
        opj_stream_set_write_function(stream.get(), writeBytes);
    }
    opj_stream_set_skip_function(stream.get(), skipBytes);
    opj_stream_set_seek_function(stream.get(), seekTo);
    return stream;
}

// OpenJPEG's messages go nowhere: a failure is reported by the call's result.
void quiet(const char*, void*) {}

void silence(opj_codec_t* codec) {
    opj_set_info_handler(codec, quiet, nullptr);
    opj_set_warning_handler(codec, quiet, nullptr);
    opj_set_error_handler(codec, quiet, nullptr);
}

platform::Error notDecodable(const char16_t* why) {
    return platform::Error(platform::UString(u"The JPEG 2000 data does not decode: ") + why);
}

bool startsWith(const std::uint8_t* data, std::size_t size, const std::uint8_t* signature, std::size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

Jpeg2000Image decodeJpeg2000(const std::uint8_t* data, std::size_t size) {
    OPJ_CODEC_FORMAT format;
    if (startsWith(data, size, kJp2Signature, sizeof kJp2Signature)) {
        format = OPJ_CODEC_JP2;
    } else if (startsWith(data, size, kCodestreamSignature, sizeof kCodestreamSignature)) {
        format = OPJ_CODEC_J2K;
    } else {
        throw notDecodable(u"neither a JP2 file nor a codestream");
    }
    std::unique_ptr<opj_codec_t, CodecCloser> codec(opj_create_decompress(format));
    if (!codec) throw notDecodable(u"no decoder");
    silence(codec.get());
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) throw notDecodable(u"the decoder cannot be set up");
    Buffer buffer;
    buffer.input = data;
    buffer.size = size;
    auto stream = streamOver(buffer, true);
    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw)) throw notDecodable(u"a broken header");
    std::unique_ptr<opj_image_t, ImageCloser> image(raw);
    const std::uint64_t width = image->x1 - image->x0, height = image->y1 - image->y0;
    if (image->numcomps < 1 || image->numcomps > 4 || width == 0 || height == 0 ||
        width * height * image->numcomps > kMaxSamples) {
        throw notDecodable(u"an impossible size or number of components");
    }
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get())) {
        throw notDecodable(u"broken compressed data");
    }
    Jpeg2000Image out;
    out.width = static_cast<int>(image->comps[0].w);
    out.height = static_cast<int>(image->comps[0].h);
    out.components = static_cast<int>(image->numcomps);
    out.precision = static_cast<int>(image->comps[0].prec);
    out.isSigned = image->comps[0].sgnd != 0;
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
        const opj_image_comp_t& component = image->comps[c];
        if (component.data == nullptr || component.w != image->comps[0].w || component.h != image->comps[0].h ||
            component.prec != image->comps[0].prec || component.sgnd != image->comps[0].sgnd || component.prec < 1 ||
            component.prec > 16) {
            throw notDecodable(u"components of different sizes or precisions");
        }
    }
    const std::size_t pixels = static_cast<std::size_t>(out.width) * out.height;
    out.samples.resize(pixels * out.components);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < out.components; ++c) out.samples[i * out.components + c] = image->comps[c].data[i];
    }
    return out;
}

std::string encodeJpeg2000(const Jpeg2000Image& image, Jpeg2000Container container) {
    if (image.width <= 0 || image.height <= 0 || image.components < 1 || image.components > 4 || image.precision < 1 ||
        image.precision > 16 ||
        image.samples.size() != static_cast<std::size_t>(image.width) * image.height * image.components) {
        throw platform::Error(u"JPEG 2000: the image cannot be encoded (impossible size or samples)");
    }
    std::vector<opj_image_cmptparm_t> parameters(static_cast<std::size_t>(image.components));
    for (opj_image_cmptparm_t& component : parameters) {
        component = {};
        component.dx = component.dy = 1;
        component.w = static_cast<OPJ_UINT32>(image.width);
        component.h = static_cast<OPJ_UINT32>(image.height);
        component.prec = static_cast<OPJ_UINT32>(image.precision);
        component.sgnd = image.isSigned ? 1 : 0;
    }
    const OPJ_COLOR_SPACE space = image.components >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY;
    std::unique_ptr<opj_image_t, ImageCloser> raw(
        opj_image_create(static_cast<OPJ_UINT32>(image.components), parameters.data(), space));
    if (!raw) throw platform::Error(u"JPEG 2000: no memory for the image");
    raw->x1 = static_cast<OPJ_UINT32>(image.width);
    raw->y1 = static_cast<OPJ_UINT32>(image.height);
    if (image.components == 4) raw->comps[3].alpha = 1;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < image.components; ++c) raw->comps[c].data[i] = image.samples[i * image.components + c];
    }
    std::unique_ptr<opj_codec_t, CodecCloser> codec(
        opj_create_compress(container == Jpeg2000Container::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec) throw platform::Error(u"JPEG 2000: no encoder");
    silence(codec.get());
    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0;  // lossless
    settings.cp_disto_alloc = 1;
    settings.irreversible = 0;
    settings.tcp_mct = image.components >= 3 ? 1 : 0;
    // Fewer wavelet levels for small pictures: each level halves the side, and OpenJPEG refuses more than it has.
    int side = std::min(image.width, image.height);
    settings.numresolution = 1;
    while (settings.numresolution < 6 && side >= 2) {
        side /= 2;
        ++settings.numresolution;
    }
    if (!opj_setup_encoder(codec.get(), &settings, raw.get()))
        throw platform::Error(u"JPEG 2000: encoder set-up failed");
    Buffer buffer;
    auto stream = streamOver(buffer, false);
    if (!opj_start_compress(codec.get(), raw.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get())) {
        throw platform::Error(u"JPEG 2000: encoding failed");
    }
    stream.reset();
    return std::move(buffer.output);
}

}  // namespace imaging
