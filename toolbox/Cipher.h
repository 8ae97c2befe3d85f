// The suite's cipher: Blowfish with a 16-byte key and a block function of its own, in electronic-codebook
// mode. The floater owns one instance, `MVCipher`, keyed at start-up; it deciphers the credentials stored in
// MERVANTAUSER and the program files the update server sends, and enciphers the credentials handed to a
// restarted program. The stored data and the update server depend on every detail below, so it must not be
// "corrected" towards textbook Blowfish.
//
// Differences from textbook Blowfish:
//  - a block's two words are little-endian: L is bytes 0..3, R bytes 4..7;
//  - each round's F is computed from the words as they entered the block function (L0 and R0), not from the
//    running halves, and the halves are never swapped.
// Every F(L0) is XORed into R eight times and every F(R0) into L eight times, so the F terms cancel: a block
// is in effect XORed with two words that depend only on the key. The key schedule is then linear too: key
// words 2 and 3 are each XORed into an even number of P entries and cancel, so only the first eight key bytes
// reach the blocks. The cipher therefore hides nothing from anyone who knows one plaintext block; it is kept
// because the stored credentials and the update server speak it.
//
// The floater's instance is the shared `MVCipher`; this class is its type.
//
// Framing of a byte sequence (the update payloads and, under Base64, the stored texts): every full 8-byte
// block, then one final block holding the remaining 0..7 bytes, zeros up to byte 7, and the count of those
// bytes in byte 7. The final block is always there, so a sequence of whole blocks gains a block that holds no
// data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "toolbox/BlowfishTables.h"

namespace toolbox {

using CipherKey = std::array<std::uint8_t, 16>;
using CipherBlock = std::array<std::uint8_t, 8>;

class TMVCipher {
public:
    // Runs the key schedule: the key's four big-endian words XORed cyclically into P[0..17], then P and the
    // S-boxes replaced pairwise by the successive encipherments of a block that starts as two zero words.
    explicit TMVCipher(const CipherKey& key);

    CipherBlock EncryptBlock(const CipherBlock& block) const;
    CipherBlock DecryptBlock(const CipherBlock& block) const;

    // Frames and enciphers `bytes` (see above); the result is a whole number of blocks, at least one.
    std::string EncryptBytes(std::string_view bytes) const;

    // Reverses EncryptBytes. Raises platform::Error("Invalid file format") when `bytes` is not a whole number
    // of blocks, at least one, or when the final block's count is above 7: such data was not enciphered with
    // this key, and handing back part of it would pass off garbage as a credential or as a program file. The
    // bytes after the counted ones in the final block are ignored, whatever they hold.
    std::string DecryptBytes(std::string_view bytes) const;

    // Text -> Windows-1252 -> EncryptBytes -> Base64 (padded, one line). Characters outside Windows-1252
    // become
    // "?", as the platform's 8-bit conversion makes them.
    platform::UString EncryptString(platform::UStringView text) const;

    // Text -> Windows-1252 -> Base64 decoding -> DecryptBytes -> text from Windows-1252. Raises
    // platform::Error("Invalid Base64 Character") for a text that is not strict Base64 (see Base64Decode) and
    // platform::Error("Invalid file format") as DecryptBytes does; an empty text is not a whole block.
    platform::UString DecryptString(platform::UStringView text) const;

    // The key schedule's result, for the tests that pin it.
    const BlowfishPArray& subkeys() const { return p_; }
    const BlowfishSBoxes& sboxes() const { return s_; }

private:
    std::uint32_t F(std::uint32_t x) const;
    void encipher(std::uint32_t& left, std::uint32_t& right) const;
    void decipher(std::uint32_t& left, std::uint32_t& right) const;

    BlowfishPArray p_;
    BlowfishSBoxes s_;
};

}  // namespace toolbox
