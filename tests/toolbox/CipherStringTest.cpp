// The cipher's byte framing and its texts: Windows-1252, the final block with its count, Base64, and the two
// failures a stored text can meet. Expected Base64 texts come from the independent Python implementation in
// tools/cipher/blowfish_reference.py ("vectors").
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ErrorOf.h"
#include "toolbox/Base64.h"
#include "toolbox/Cipher.h"

namespace {

using platform::UString;
using namespace toolbox;

const CipherKey zeroKey{};
const CipherKey countingKey{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                            0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
const CipherKey mixedKey{0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87,
                         0x78, 0x69, 0x5A, 0x4B, 0x3C, 0x2D, 0x1E, 0x0F};

using support::errorOf;

std::string bytesOf(const CipherBlock& block) {
    return std::string(block.begin(), block.end());
}

TEST(TMVCipherString, MatchesTheReferenceBothWays) {
    struct Case {
        const CipherKey& key;
        UString plain;
        UString enciphered;
    };
    const Case cases[] = {
        {zeroKey, u"", u"fX61aSRp544="},
        {zeroKey, u"zulk", u"BwvZAiRp54o="},
        {zeroKey, u"kvaddo", u"FgjUDUAG54g="},
        {zeroKey, u"1234567", u"TEyGXRFf0Ik="},
        {zeroKey, u"12345678", u"TEyGXRFf0LZ9frVpJGnnjg=="},
        {zeroKey, u"Räksmörgås", u"L5reGkmflemYDbVpJGnnjA=="},
        {zeroKey, u"€ och Ärligt åäö ÅÄÖ éü", u"/V7aCkxJI/wRF9IdBIwDeF27cb8EgBuJ"},
        {countingKey, u"", u"GjuWaMukTAc="},
        {countingKey, u"zulk", u"YE76A8ukTAM="},
        {countingKey, u"kvaddo", u"cU33DK/LTAE="},
        {countingKey, u"1234567", u"KwmlXP6SewA="},
        {countingKey, u"12345678", u"KwmlXP6Sez8aO5Zoy6RMBw=="},
        {countingKey, u"Räksmörgås", u"SN/9G6ZSPmD/SJZoy6RMBQ=="},
        {countingKey, u"€ och Ärligt åäö ÅÄÖ éü", u"mhv5C6OEiHV2UvEc60Go8Tr+Ur7rTbAA"},
        {mixedKey, u"", u"vqxUmaP/Qjo="},
        {mixedKey, u"zulk", u"xNk48qP/Qj4="},
        {mixedKey, u"kvaddo", u"1do1/ceQQjw="},
        {mixedKey, u"1234567", u"j55nrZbJdT0="},
        {mixedKey, u"12345678", u"j55nrZbJdQK+rFSZo/9COg=="},
        {mixedKey, u"Räksmörgås", u"7Eg/6s4JMF1b31SZo/9COA=="},
        {mixedKey, u"€ och Ärligt åäö ÅÄÖ éü", u"Pow7+svfhkjSxTPtgxqmzJ5pkE+DFr49"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.plain));
        const TMVCipher cipher(c.key);
        EXPECT_EQ(cipher.EncryptString(c.plain), c.enciphered);
        EXPECT_EQ(cipher.DecryptString(c.enciphered), c.plain);
    }
}

TEST(TMVCipherString, RoundTripsEveryLengthAroundTheBlockSize) {
    const UString letters = u"åäöÅÄÖé€aZ09 +/=\r";
    const TMVCipher cipher(mixedKey);
    for (std::size_t length = 0; length <= 17; ++length) {
        const UString text = letters.substr(0, length);
        SCOPED_TRACE(length);
        const UString enciphered = cipher.EncryptString(text);
        // Whole blocks plus the final one, in padded Base64 on one line.
        const std::size_t bytes = (length / 8 + 1) * 8;
        EXPECT_EQ(enciphered.size(), (bytes + 2) / 3 * 4);
        EXPECT_EQ(enciphered.find_first_of(u"\r\n"), UString::npos);
        EXPECT_EQ(cipher.DecryptString(enciphered), text);
    }
}

TEST(TMVCipherString, FinalBlockHoldsTheRestZerosAndTheCount) {
    const TMVCipher cipher(countingKey);
    // 10 bytes: one full block, then "ä€" (E4 80 in Windows-1252), five zeros and the count 2.
    const std::string enciphered = Base64Decode(platform::toCp1252(cipher.EncryptString(u"Räksmörgä€")));
    ASSERT_EQ(enciphered.size(), 16u);
    CipherBlock last{};
    std::copy(enciphered.begin() + 8, enciphered.end(), last.begin());
    EXPECT_EQ(bytesOf(cipher.DecryptBlock(last)), std::string("\xE4\x80\0\0\0\0\0\x02", 8));
}

TEST(TMVCipherBytes, FramesAnyLengthAndGivesItBack) {
    const TMVCipher cipher(zeroKey);
    std::string data;
    for (int i = 0; i < 40; ++i) data.push_back(static_cast<char>(i * 37 + 200));  // every kind of byte
    for (std::size_t length = 0; length <= data.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string enciphered = cipher.EncryptBytes(data.substr(0, length));
        EXPECT_EQ(enciphered.size(), (length / 8 + 1) * 8);
        EXPECT_EQ(cipher.DecryptBytes(enciphered), data.substr(0, length));
    }
}

TEST(TMVCipherBytes, FinalCountOfZeroAddsNothingToWholeBlocks) {
    const TMVCipher cipher(mixedKey);
    const std::string sixteen = "0123456789abcdef";
    const std::string enciphered = cipher.EncryptBytes(sixteen);
    ASSERT_EQ(enciphered.size(), 24u);
    EXPECT_EQ(cipher.DecryptBytes(enciphered), sixteen);
}

TEST(TMVCipherBytes, LastByteRule) {
    // Enciphered final blocks made by hand: the count decides how many of the block's first bytes count, the
    // bytes after them are ignored whatever they hold, and a count above 7 (which would reach into the count
    // itself or past the block) marks the data as not ours.
    const TMVCipher cipher(countingKey);
    const std::string first = bytesOf(cipher.EncryptBlock({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    struct Case {
        CipherBlock finalBlock;
        std::string expected;  // or the failure
    };
    const Case cases[] = {
        {{'x', 'y', 'z', 'J', 'U', 'N', 'K', 3}, "abcdefghxyz"},
        {{'x', 'y', 'z', 'J', 'U', 'N', 'K', 0}, "abcdefgh"},
        {{'x', 'y', 'z', 'J', 'U', 'N', 'K', 7}, "abcdefghxyzJUNK"},
        {{'x', 'y', 'z', 'J', 'U', 'N', 'K', 8}, "Invalid file format"},
        {{'x', 'y', 'z', 'J', 'U', 'N', 'K', 9}, "Invalid file format"},
        {{'x', 'y', 'z', 'J', 'U', 'N', 'K', 0xFF}, "Invalid file format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.finalBlock[7]});
        const std::string enciphered = first + bytesOf(cipher.EncryptBlock(c.finalBlock));
        std::string result;
        const std::string failure = errorOf([&] { result = cipher.DecryptBytes(enciphered); });
        EXPECT_EQ(failure == "no error" ? result : failure, c.expected);
        // The same through the text path.
        UString text;
        const std::string textFailure =
            errorOf([&] { text = cipher.DecryptString(platform::fromCp1252(Base64Encode(enciphered))); });
        EXPECT_EQ(textFailure == "no error" ? platform::toUtf8(text) : textFailure, c.expected);
    }
}

TEST(TMVCipherString, RejectsWhatIsNotAStoredText) {
    const TMVCipher cipher(zeroKey);
    struct Case {
        UString text;
        std::string failure;
    };
    const Case cases[] = {
        // Characters: outside "+".."z", inside that range but not in the alphabet, a line break, a misplaced
        // "=".
        {u"fX61aSRp544~", "Invalid Base64 Character"},
        {u"fX61aSRp5 4=", "Invalid Base64 Character"},
        {u"fX61äSRp544=", "Invalid Base64 Character"},
        {u"fX61\u0100SRp544=", "Invalid Base64 Character"},  // not in Windows-1252 at all
        {u"fX61aSRp[44=", "Invalid Base64 Character"},
        {u"fX61aSRp\\44=", "Invalid Base64 Character"},
        {u"fX61aSRp@44=", "Invalid Base64 Character"},
        {u"fX61aSRp:44=", "Invalid Base64 Character"},
        {u"fX61aSRp_44=", "Invalid Base64 Character"},
        {u"TEyGXRFf0LZ9\r\nfrVpJGnnjg==", "Invalid Base64 Character"},
        {u"TEyGXRFf0LZ9\nfrVpJGnnjg==", "Invalid Base64 Character"},
        {u"fX61aSRp544=\r\n", "Invalid Base64 Character"},
        {u"fX61=SRp544=", "Invalid Base64 Character"},
        {u"fX61aSRp54==", "Invalid file format"},  // well-formed, but seven bytes
        // Lengths that are not whole blocks, or no block at all.
        {u"", "Invalid file format"},
        {u"AAAA", "Invalid file format"},                      // 3 bytes
        {u"TEyGXRFf0LZ9frVpJGnnjgA=", "Invalid file format"},  // 17 bytes
        {u"TEyGXRFf0LZ9frVpJGnn", "Invalid file format"},      // 15 bytes, padding left off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        EXPECT_EQ(errorOf([&] { cipher.DecryptString(c.text); }), c.failure);
    }
}

TEST(TMVCipherString, AcceptsATextWhosePaddingWasLeftOff) {
    const TMVCipher cipher(zeroKey);
    EXPECT_EQ(cipher.DecryptString(u"BwvZAiRp54o"), u"zulk");
    EXPECT_EQ(cipher.DecryptString(u"TEyGXRFf0LZ9frVpJGnnjg"), u"12345678");
}

TEST(TMVCipherString, TextFromAnotherKeyIsRejectedNotReadAsGarbage) {
    // Under another key the final block deciphers to noise; here its count byte comes out as 0x3B, so the
    // text is refused (and the caller falls back) instead of yielding made-up credentials.
    const UString enciphered = TMVCipher(mixedKey).EncryptString(u"kvaddo");
    EXPECT_EQ(errorOf([&] { TMVCipher(countingKey).DecryptString(enciphered); }), "Invalid file format");
}

}  // namespace
