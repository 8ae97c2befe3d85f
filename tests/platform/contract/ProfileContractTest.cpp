// GetPrivateProfileString on real files: UTF-16 with a byte-order mark (data-link files are) and 8-bit Windows-1252,
// values cut to the buffer, and empty text for whatever is missing.
#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

// Blanks, tabs, quotes, repeated sections and keys, text before the first section, and the three kinds of line end.
const UString kProfile =
    u"Before=first section is none\r\n"
    u"[oledb]\r\n"
    u"; Everything after this line is an OLE DB initstring\r\n"
    u"Provider=SQLOLEDB.1;Data Source=srv\\tandvård;Initial Catalog=Kalvex\r\n"
    u"  [ Inställningar ]  \r\n"
    u"  Färg \t=\t röd \t\r\n"
    u"Quoted=\"  två  \"\r\n"
    u"Single='ett'\r\n"
    u"Unmatched=\"half'\r\n"
    u"Twice=first\r\n"
    u"Twice=second\r\n"
    u"Equals=a=b\r\n"
    u"Euro=€ 100\n"
    u"Empty=\n"
    u"[INSTÄLLNINGAR]\r"
    u"Only=in the second section of that name\r"
    u"[Last]\r"
    u"Unterminated=end of file";

struct ProfileCase {
    const char16_t* section;
    const char16_t* key;
    const char16_t* expected;
};

const ProfileCase kCases[] = {
    {u"oledb", u"Provider", u"SQLOLEDB.1;Data Source=srv\\tandvård;Initial Catalog=Kalvex"},
    {u"OLEDB", u"provider", u"SQLOLEDB.1;Data Source=srv\\tandvård;Initial Catalog=Kalvex"},
    {u"Inställningar", u"färg", u"röd"},
    {u"Inställningar", u"Quoted", u"  två  "},
    {u"Inställningar", u"Single", u"ett"},
    {u"Inställningar", u"Unmatched", u"\"half'"},
    {u"Inställningar", u"Twice", u"first"},
    {u"Inställningar", u"Equals", u"a=b"},
    {u"Inställningar", u"Euro", u"€ 100"},
    {u"Inställningar", u"Empty", u""},
    {u"Inställningar", u"Only", u""},
    {u"Last", u"Unterminated", u"end of file"},
    {u"", u"Before", u"first section is none"},
    {u"oledb", u"Before", u""},
    {u"Nowhere", u"Provider", u""},
    {u"oledb", u"Nothing", u""},
};

class ProfileContractTest : public ContractTest {
protected:
    UString file(const UString& name, const std::vector<unsigned char>& bytes) {
        const UString path = contract().scratchFolder() + name;
        contract().writeFile(path, bytes);
        return path;
    }
    UString value(const UString& path, const UString& section, const UString& key, int bufferChars = 256) {
        return fileSystem().privateProfileString(path, section, key, bufferChars);
    }
};

TEST_F(ProfileContractTest, ReadsSectionsAndKeysOfUtf16AndEightBitFiles) {
    const UString unicode = file(u"unicode.udl", utf16LeWithMark(kProfile));
    const UString ansi = file(u"ansi.ini", eightBit(kProfile));
    for (const ProfileCase& c : kCases) {
        EXPECT_EQ(value(unicode, c.section, c.key), c.expected)
            << "UTF-16 [" << platform::toUtf8(c.section) << "] " << platform::toUtf8(c.key);
        EXPECT_EQ(value(ansi, c.section, c.key), c.expected)
            << "8-bit [" << platform::toUtf8(c.section) << "] " << platform::toUtf8(c.key);
    }
}

TEST_F(ProfileContractTest, LongValueIsCutToTheBuffer) {
    UString long300;
    for (int i = 0; i < 300; ++i) long300.push_back(static_cast<char16_t>(u'0' + i % 10));
    const UString text = u"[S]\r\nLong=" + long300 + u"\r\nQuoted=\"" + long300 + u"\"\r\n";
    for (const auto& bytes : {utf16LeWithMark(text), eightBit(text)}) {
        const UString path = file(u"long.ini", bytes);
        EXPECT_EQ(value(path, u"S", u"Long", 256), long300.substr(0, 255));
        EXPECT_EQ(value(path, u"S", u"Quoted", 256), long300.substr(0, 255));
        EXPECT_EQ(value(path, u"S", u"Long", 5), u"0123");
        EXPECT_EQ(value(path, u"S", u"Long", 1), u"");
    }
}

TEST_F(ProfileContractTest, MissingOrEmptyFilesGiveEmptyText) {
    EXPECT_EQ(value(contract().scratchFolder() + u"missing.ini", u"S", u"Key"), u"");
    EXPECT_EQ(value(file(u"empty.ini", {}), u"S", u"Key"), u"");
    EXPECT_EQ(value(file(u"mark-only.ini", {0xFF, 0xFE}), u"S", u"Key"), u"");
}

TEST_F(ProfileContractTest, FileCutShortGivesWhatCanBeRead) {
    // An odd number of UTF-16 bytes: the last whole line still reads.
    auto odd = utf16LeWithMark(u"[S]\r\nKey=value\r\nTail=tt");
    odd.pop_back();
    EXPECT_EQ(value(file(u"odd.ini", odd), u"S", u"Key"), u"value");
    // Cut in the middle of a value.
    EXPECT_EQ(value(file(u"cut.ini", utf16LeWithMark(u"[S]\r\nKey=val")), u"S", u"Key"), u"val");
    EXPECT_EQ(value(file(u"cut8.ini", eightBit(u"[S]\r\nKey=val")), u"S", u"Key"), u"val");
}

TEST_F(ProfileContractTest, ByteOrderMarkDecidesTheEncoding) {
    // "vål€" in each encoding, under [S] Key=.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        UString expected;
    };
    const std::vector<unsigned char> utf8Body{'[', 'S', ']',  '\r', '\n', 'K',  'e',  'y',
                                              '=', 'v', 0xC3, 0xA5, 'l',  0xE2, 0x82, 0xAC};
    std::vector<unsigned char> utf8WithMark{0xEF, 0xBB, 0xBF};
    utf8WithMark.insert(utf8WithMark.end(), utf8Body.begin(), utf8Body.end());
    std::vector<unsigned char> bigEndian{0xFE, 0xFF};
    for (char16_t c : UString(u"[S]\r\nKey=vål€")) {
        bigEndian.push_back(static_cast<unsigned char>(c >> 8));
        bigEndian.push_back(static_cast<unsigned char>(c & 0xFF));
    }
    auto littleWithoutMark = utf16LeWithMark(u"[S]\r\nKey=vål€");
    littleWithoutMark.erase(littleWithoutMark.begin(), littleWithoutMark.begin() + 2);
    const Case cases[] = {
        {"UTF-16 little-endian", utf16LeWithMark(u"[S]\r\nKey=vål€"), u"vål€"},
        {"UTF-16 big-endian", bigEndian, u"vål€"},
        {"UTF-8 with mark", utf8WithMark, u"vål€"},
        {"Windows-1252", eightBit(u"[S]\r\nKey=vål€"), u"vål€"},
        {"UTF-8 without mark is 8-bit", utf8Body, u"vÃ¥lâ‚¬"},
        {"UTF-16 without mark matches nothing", littleWithoutMark, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value(file(u"encoded.ini", c.bytes), u"S", u"Key"), c.expected) << c.what;
    }
}

TEST_F(ProfileContractTest, LinesAreTakenAsTheyAre) {
    const UString path = file(u"lines.ini", eightBit(u"[S]\r\n"
                                                     u";Comment=not a comment\r\n"
                                                     u"Control=v\x01\r\n"
                                                     u"\x01Hidden=h\r\n"
                                                     u"Tabs=\ta\tb\t\r\n"
                                                     u"Bare\r\n"
                                                     u"[Open\r\n"
                                                     u"InOpen=still S\r\n"
                                                     u"[Trail] text after the bracket\r\n"
                                                     u"Key=trail\r\n"));
    struct Case {
        const char16_t* section;
        const char16_t* key;
        UString expected;
    };
    const Case cases[] = {
        {u"S", u";Comment", u"not a comment"},
        {u"S", u"Control", u"v\x01"},  // only blanks and tabs are trimmed
        {u"S", u"Hidden", u""},
        {u"S", u"Tabs", u"a\tb"},
        {u"S", u"Bare", u""},
        {u"S", u"InOpen", u"still S"},  // a line without "]" opens no section
        {u"Open", u"InOpen", u""},
        {u"Trail", u"Key", u"trail"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value(path, c.section, c.key), c.expected)
            << "[" << platform::toUtf8(c.section) << "] " << platform::toUtf8(c.key);
    }
    const std::vector<unsigned char> withNull{'[', 'S', ']', '\r', '\n', 'K', '=', 'a', 0, 'b', '\r', '\n'};
    EXPECT_EQ(value(file(u"null.ini", withNull), u"S", u"K"), u"a");
}

}  // namespace
}  // namespace contract
