#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/memory/MemoryPlatform.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Utf16.h"
#include "toolbox/RegistryStore.h"

namespace {

using platform::UString;
namespace fs = std::filesystem;

class IniReaderTest : public ::testing::Test {
protected:
    platform::MemoryPlatform memory;
    support::TemporaryFolder folder;

    UString write(const std::string& name, const std::string& bytes) const {
        const fs::path file = folder.path() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return platform::fromUtf8(file.string());
    }
    UString pathOf(const std::string& name) const { return platform::fromUtf8((folder.path() / name).string()); }
};

TEST_F(IniReaderTest, ReadsTheProviderLineOfAUtf16DataLinkFile) {
    const UString file =
        write("Tessel.udl", support::utf16Le(u"[oledb]\r\n"
                                             u"; Everything after this line is an OLE DB initstring\r\n"
                                             u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Tessel;"
                                             u"Data Source=KLINIK\\SQL\r\n"));
    EXPECT_EQ(toolbox::MVReadIniString(file, u"oledb", u"Provider"),
              u"SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Tessel;Data Source=KLINIK\\SQL");
}

TEST_F(IniReaderTest, ReadsAnEightBitFileInTheWindowsCodePage) {
    const UString file = write("klient.ini", platform::toCp1252(u"[Klient]\r\nNamn=Tandläkare Åsa Öberg\r\nRum=3\r\n"));
    EXPECT_EQ(toolbox::MVReadIniString(file, u"Klient", u"Namn"), u"Tandläkare Åsa Öberg");
    EXPECT_EQ(toolbox::MVReadIniString(file, u"Klient", u"Rum"), u"3");
}

TEST_F(IniReaderTest, LongValueIsCutTo255Characters) {
    const UString value(300, u'v');
    const UString file = write("long.ini", platform::toCp1252(u"[oledb]\r\nProvider=" + value + u"\r\n"));
    EXPECT_EQ(toolbox::MVReadIniString(file, u"oledb", u"Provider"), value.substr(0, 255));
}

TEST_F(IniReaderTest, MissingFileSectionOrKeyGivesEmptyText) {
    const UString file = write("some.ini", "[oledb]\r\nProvider=MSDASQL.1\r\n");
    EXPECT_EQ(toolbox::MVReadIniString(pathOf("absent.udl"), u"oledb", u"Provider"), u"");
    EXPECT_EQ(toolbox::MVReadIniString(file, u"other", u"Provider"), u"");
    EXPECT_EQ(toolbox::MVReadIniString(file, u"oledb", u"Password"), u"");
}

}  // namespace
