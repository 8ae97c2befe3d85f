// The cipher's tables, key schedule and block function. The variant has no published vectors, so its expected
// values come from the independent Python implementation in tools/cipher/blowfish_reference.py ("vectors");
// the tables it shares with textbook Blowfish are proven here against the published textbook vectors.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "toolbox/BlowfishTables.h"
#include "toolbox/Cipher.h"

namespace {

using namespace toolbox;

const CipherKey zeroKey{};
const CipherKey countingKey{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                            0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
const CipherKey mixedKey{0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87,
                         0x78, 0x69, 0x5A, 0x4B, 0x3C, 0x2D, 0x1E, 0x0F};

template <std::size_t N>
std::array<std::uint8_t, N> fromHex(std::string_view hex) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        bytes[i] = static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(2 * i, 2)), nullptr, 16));
    }
    return bytes;
}

template <std::size_t N>
std::string toHex(const std::array<std::uint8_t, N>& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0xF]);
    }
    return hex;
}

// Schneier's cipher on the same tables: big-endian halves, any key length, F of the running half, halves
// swapped. Only here, to prove the tables; the product never uses it.
class TextbookBlowfish {
public:
    explicit TextbookBlowfish(const std::array<std::uint8_t, 8>& key) : p_(kBlowfishInitialP), s_(kBlowfishInitialS) {
        std::size_t k = 0;
        for (auto& word : p_) {
            std::uint32_t keyWord = 0;
            for (int i = 0; i < 4; ++i, k = (k + 1) % key.size()) keyWord = (keyWord << 8) | key[k];
            word ^= keyWord;
        }
        std::uint32_t left = 0, right = 0;
        for (std::size_t i = 0; i < p_.size(); i += 2) {
            encrypt(left, right);
            p_[i] = left;
            p_[i + 1] = right;
        }
        for (auto& box : s_) {
            for (std::size_t i = 0; i < box.size(); i += 2) {
                encrypt(left, right);
                box[i] = left;
                box[i + 1] = right;
            }
        }
    }

    std::array<std::uint8_t, 8> encrypt(const std::array<std::uint8_t, 8>& block) const {
        std::uint32_t left = 0, right = 0;
        for (int i = 0; i < 4; ++i) {
            left = (left << 8) | block[i];
            right = (right << 8) | block[4 + i];
        }
        encrypt(left, right);
        std::array<std::uint8_t, 8> out{};
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<std::uint8_t>(left >> (24 - 8 * i));
            out[4 + i] = static_cast<std::uint8_t>(right >> (24 - 8 * i));
        }
        return out;
    }

private:
    std::uint32_t F(std::uint32_t x) const {
        return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
    }

    void encrypt(std::uint32_t& left, std::uint32_t& right) const {
        for (std::size_t i = 0; i < 16; ++i) {
            left ^= p_[i];
            right ^= F(left);
            std::swap(left, right);
        }
        std::swap(left, right);
        right ^= p_[16];
        left ^= p_[17];
    }

    BlowfishPArray p_;
    BlowfishSBoxes s_;
};

TEST(BlowfishTables, AreTheHexDigitsOfPi) {
    // The first words of pi's fraction (3.243F6A8885A308D3...) and the last S-box word every listing ends
    // with.
    EXPECT_EQ(kBlowfishInitialP[0], 0x243F6A88u);
    EXPECT_EQ(kBlowfishInitialP[1], 0x85A308D3u);
    EXPECT_EQ(kBlowfishInitialP[17], 0x8979FB1Bu);
    EXPECT_EQ(kBlowfishInitialS[0][0], 0xD1310BA6u);
    EXPECT_EQ(kBlowfishInitialS[3][255], 0x3AC372E6u);
}

TEST(BlowfishTables, GiveThePublishedTextbookVectors) {
    // Eric Young's Blowfish ECB vectors: any wrong word in P or S changes some of these.
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
        {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
        {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
        {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
        {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
        {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
        {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
        {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
        {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
        {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
        {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
        {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
        {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
        {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
        {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
        {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
        {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
        {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
        {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
        {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
        {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.plain);
        const TextbookBlowfish textbook(fromHex<8>(c.key));
        EXPECT_EQ(toHex(textbook.encrypt(fromHex<8>(c.plain))), c.cipher);
    }
}

TEST(TMVCipher, KeyScheduleGivesTheReferenceSubkeys) {
    // From the Python reference. P[0..17] come from nine encipherments; the S-box words from the 512 after
    // them, the block carried over throughout (so S0[0] depends on every step before it).
    struct Case {
        const CipherKey& key;
        std::uint32_t p0, p1, p16, p17, s0_0, s0_3, s3_255;
    };
    const Case cases[] = {
        {zeroKey, 0x0D434CEE, 0xBA799B04, 0x8508C7DA, 0x2E765DA3, 0xECBDB9A7, 0x2E765DA3, 0x2E765DA3},
        {countingKey, 0x0C600989, 0x33D256EB, 0x7AF73825, 0xD189A25C, 0x1261033F, 0xD189A25C, 0xD189A25C},
        {mixedKey, 0xFDA29E2D, 0x0EDC0D83, 0x0D804F52, 0xA6FED52B, 0x94D4E3EC, 0xA6FED52B, 0xA6FED52B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toHex(c.key));
        const TMVCipher cipher(c.key);
        EXPECT_EQ(cipher.subkeys()[0], c.p0);
        EXPECT_EQ(cipher.subkeys()[1], c.p1);
        EXPECT_EQ(cipher.subkeys()[16], c.p16);
        EXPECT_EQ(cipher.subkeys()[17], c.p17);
        EXPECT_EQ(cipher.sboxes()[0][0], c.s0_0);
        EXPECT_EQ(cipher.sboxes()[0][3], c.s0_3);
        EXPECT_EQ(cipher.sboxes()[3][255], c.s3_255);
    }
}

TEST(TMVCipher, BlocksMatchTheReferenceBothWays) {
    struct Case {
        const CipherKey& key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {zeroKey, "0000000000000000", "7D7EB5692469E78E"},     {zeroKey, "FFFFFFFFFFFFFFFF", "82814A96DB961871"},
        {zeroKey, "0123456789ABCDEF", "7C5DF00EADC22A61"},     {zeroKey, "6B7661646416F706", "1608D40D407F1088"},
        {countingKey, "0000000000000000", "1A3B9668CBA44C07"}, {countingKey, "FFFFFFFFFFFFFFFF", "E5C46997345BB3F8"},
        {countingKey, "0123456789ABCDEF", "1B18D30F420F81E8"}, {countingKey, "6B7661646416F706", "714DF70CAFB2BB01"},
        {mixedKey, "0000000000000000", "BEAC5499A3FF423A"},    {mixedKey, "FFFFFFFFFFFFFFFF", "4153AB665C00BDC5"},
        {mixedKey, "0123456789ABCDEF", "BF8F11FE2A548FD5"},    {mixedKey, "6B7661646416F706", "D5DA35FDC7E9B53C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toHex(c.key) + " " + c.plain);
        const TMVCipher cipher(c.key);
        EXPECT_EQ(toHex(cipher.EncryptBlock(fromHex<8>(c.plain))), c.cipher);
        EXPECT_EQ(toHex(cipher.DecryptBlock(fromHex<8>(c.cipher))), c.plain);
    }
}

TEST(TMVCipher, DecipheringInvertsEncipheringForRandomKeysAndBlocks) {
    std::mt19937 random(20240611);  // fixed seed: the same cases every run
    std::uniform_int_distribution<int> byte(0, 255);
    for (int k = 0; k < 20; ++k) {
        CipherKey key{};
        for (auto& b : key) b = static_cast<std::uint8_t>(byte(random));
        const TMVCipher cipher(key);
        for (int n = 0; n < 50; ++n) {
            CipherBlock block{};
            for (auto& b : block) b = static_cast<std::uint8_t>(byte(random));
            SCOPED_TRACE(toHex(key) + " " + toHex(block));
            const CipherBlock enciphered = cipher.EncryptBlock(block);
            EXPECT_NE(enciphered, block);
            EXPECT_EQ(cipher.DecryptBlock(enciphered), block);
            EXPECT_EQ(cipher.EncryptBlock(cipher.DecryptBlock(block)), block);
        }
    }
}

TEST(TMVCipher, RoundFunctionCancelsSoBlocksDifferAsTheirPlaintextsDo) {
    // Each F(L0) and F(R0) is XORed in eight times, so enciphering is XOR with a key-dependent pad:
    // E(a) XOR E(b) == a XOR b. A block function with F of the running halves, or with swapped halves, as the
    // textbook has them, breaks this at once; stored credentials depend on the variant.
    const TMVCipher cipher(mixedKey);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 50; ++n) {
        CipherBlock a{}, b{};
        for (auto& x : a) x = static_cast<std::uint8_t>(byte(random));
        for (auto& x : b) x = static_cast<std::uint8_t>(byte(random));
        const CipherBlock ea = cipher.EncryptBlock(a);
        const CipherBlock eb = cipher.EncryptBlock(b);
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(ea[i] ^ eb[i], a[i] ^ b[i]) << "byte " << i;
    }
}

TEST(TMVCipher, OnlyTheFirstEightKeyBytesReachTheBlocks) {
    // Because F cancels, the schedule is linear: key words 0 and 1 land in five P entries each and survive
    // into the pad, words 2 and 3 land in four and cancel. A flipped bit in key byte i (of a big-endian key
    // word) flips the same bit of block byte i with the word's bytes reversed (the block's words are
    // little-endian); bytes 8 to 15 change nothing. Whoever picks a key must know that only half of it
    // counts.
    const CipherBlock zero{};
    const CipherBlock reference = TMVCipher(mixedKey).EncryptBlock(zero);
    for (std::size_t i = 0; i < mixedKey.size(); ++i) {
        SCOPED_TRACE(i);
        CipherKey flipped = mixedKey;
        flipped[i] ^= 0x10;
        CipherBlock expected = reference;
        if (i < 8) expected[i / 4 * 4 + 3 - i % 4] ^= 0x10;
        EXPECT_EQ(TMVCipher(flipped).EncryptBlock(zero), expected);
    }
}

}  // namespace
