#include "toolbox/Cipher.h"

#include "platform/Error.h"
#include "toolbox/Base64.h"

namespace toolbox {

namespace {

constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kCountByte = kBlockSize - 1;

std::uint32_t bigEndianWord(const CipherKey& key, std::size_t at) {
    return (std::uint32_t{key[at]} << 24) | (std::uint32_t{key[at + 1]} << 16) | (std::uint32_t{key[at + 2]} << 8) |
           std::uint32_t{key[at + 3]};
}

std::uint32_t littleEndianWord(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

void putLittleEndianWord(std::uint32_t word, std::uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

CipherBlock blockAt(std::string_view bytes, std::size_t at) {
    CipherBlock block{};
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = static_cast<std::uint8_t>(bytes[at + i]);
    return block;
}

void append(std::string& out, const CipherBlock& block, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(block[i]));
}

[[noreturn]] void invalidFormat() {
    throw platform::Error(u"Invalid file format");
}

}  // namespace

TMVCipher::TMVCipher(const CipherKey& key) : p_(kBlowfishInitialP), s_(kBlowfishInitialS) {
    constexpr std::size_t kKeyWords = std::tuple_size_v<CipherKey> / 4;
    for (std::size_t i = 0; i < p_.size(); ++i) p_[i] ^= bigEndianWord(key, 4 * (i % kKeyWords));

    // The one block carries over from each step to the next, through P and then through all four S-boxes.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < p_.size(); i += 2) {
        encipher(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            encipher(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

std::uint32_t TMVCipher::F(std::uint32_t x) const {
    // Unsigned arithmetic wraps modulo 2^32, as the additions must.
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void TMVCipher::encipher(std::uint32_t& left, std::uint32_t& right) const {
    const std::uint32_t left0 = left;
    const std::uint32_t right0 = right;
    left ^= p_[0];
    for (std::size_t i = 1; i <= 15; i += 2) {
        right ^= p_[i] ^ F(left0);
        left ^= p_[i + 1] ^ F(right0);
    }
    right ^= p_[17];
}

void TMVCipher::decipher(std::uint32_t& left, std::uint32_t& right) const {
    const std::uint32_t left0 = left;
    const std::uint32_t right0 = right;
    right ^= p_[17];
    for (std::size_t i = 16; i >= 2; i -= 2) {
        left ^= p_[i] ^ F(right0);
        right ^= p_[i - 1] ^ F(left0);
    }
    left ^= p_[0];
}

CipherBlock TMVCipher::EncryptBlock(const CipherBlock& block) const {
    std::uint32_t left = littleEndianWord(block.data());
    std::uint32_t right = littleEndianWord(block.data() + 4);
    encipher(left, right);
    CipherBlock out{};
    putLittleEndianWord(left, out.data());
    putLittleEndianWord(right, out.data() + 4);
    return out;
}

CipherBlock TMVCipher::DecryptBlock(const CipherBlock& block) const {
    std::uint32_t left = littleEndianWord(block.data());
    std::uint32_t right = littleEndianWord(block.data() + 4);
    decipher(left, right);
    CipherBlock out{};
    putLittleEndianWord(left, out.data());
    putLittleEndianWord(right, out.data() + 4);
    return out;
}

std::string TMVCipher::EncryptBytes(std::string_view bytes) const {
    const std::size_t fullLength = bytes.size() / kBlockSize * kBlockSize;
    std::string out;
    out.reserve(fullLength + kBlockSize);
    for (std::size_t at = 0; at < fullLength; at += kBlockSize)
        append(out, EncryptBlock(blockAt(bytes, at)), kBlockSize);

    CipherBlock last{};  // the unused bytes stay zero
    const std::size_t rest = bytes.size() - fullLength;
    for (std::size_t i = 0; i < rest; ++i) last[i] = static_cast<std::uint8_t>(bytes[fullLength + i]);
    last[kCountByte] = static_cast<std::uint8_t>(rest);
    append(out, EncryptBlock(last), kBlockSize);
    return out;
}

std::string TMVCipher::DecryptBytes(std::string_view bytes) const {
    if (bytes.empty() || bytes.size() % kBlockSize != 0) invalidFormat();
    const std::size_t lastAt = bytes.size() - kBlockSize;
    std::string out;
    out.reserve(lastAt + kCountByte);
    for (std::size_t at = 0; at < lastAt; at += kBlockSize) append(out, DecryptBlock(blockAt(bytes, at)), kBlockSize);

    const CipherBlock last = DecryptBlock(blockAt(bytes, lastAt));
    const std::size_t count = last[kCountByte];
    if (count > kCountByte) invalidFormat();  // the count may not reach into itself or past the block
    append(out, last, count);
    return out;
}

platform::UString TMVCipher::EncryptString(platform::UStringView text) const {
    return platform::fromCp1252(Base64Encode(EncryptBytes(platform::toCp1252(text))));
}

platform::UString TMVCipher::DecryptString(platform::UStringView text) const {
    return platform::fromCp1252(DecryptBytes(Base64Decode(platform::toCp1252(text))));
}

}  // namespace toolbox
