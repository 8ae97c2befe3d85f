#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/memory/MemoryPlatform.h"
#include "toolbox/RegistryStore.h"

namespace {

using platform::UString;
namespace fs = std::filesystem;

// A fresh folder of real files for one test, removed with it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kf-ini-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    UString write(const std::string& name, const std::string& bytes) const {
        const fs::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return platform::fromUtf8(file.string());
    }
    UString pathOf(const std::string& name) const { return platform::fromUtf8((path_ / name).string()); }

  private:
    fs::path path_;
};

// UTF-16 little-endian with a byte-order mark, as the system's data-link editor saves .udl files.
std::string utf16File(const UString& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

class IniReaderTest : public ::testing::Test {
  protected:
    platform::MemoryPlatform memory;
    ScratchFolder folder;
};

TEST_F(IniReaderTest, ReadsTheProviderLineOfAUtf16DataLinkFile) {
    const UString file = folder.write(
        "Tessel.udl", utf16File(u"[oledb]\r\n"
                                u"; Everything after this line is an OLE DB initstring\r\n"
                                u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Tessel;"
                                u"Data Source=KLINIK\\SQL\r\n"));
    EXPECT_EQ(toolbox::MVReadIniString(file, u"oledb", u"Provider"),
              u"SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Tessel;Data Source=KLINIK\\SQL");
}

TEST_F(IniReaderTest, ReadsAnEightBitFileInTheWindowsCodePage) {
    const UString file =
        folder.write("klient.ini", platform::toCp1252(u"[Klient]\r\nNamn=Tandläkare Åsa Öberg\r\nRum=3\r\n"));
    EXPECT_EQ(toolbox::MVReadIniString(file, u"Klient", u"Namn"), u"Tandläkare Åsa Öberg");
    EXPECT_EQ(toolbox::MVReadIniString(file, u"Klient", u"Rum"), u"3");
}

TEST_F(IniReaderTest, LongValueIsCutTo255Characters) {
    const UString value(300, u'v');
    const UString file =
        folder.write("long.ini", platform::toCp1252(u"[oledb]\r\nProvider=" + value + u"\r\n"));
    EXPECT_EQ(toolbox::MVReadIniString(file, u"oledb", u"Provider"), value.substr(0, 255));
}

TEST_F(IniReaderTest, MissingFileSectionOrKeyGivesEmptyText) {
    const UString file = folder.write("some.ini", "[oledb]\r\nProvider=MSDASQL.1\r\n");
    EXPECT_EQ(toolbox::MVReadIniString(folder.pathOf("absent.udl"), u"oledb", u"Provider"), u"");
    EXPECT_EQ(toolbox::MVReadIniString(file, u"other", u"Provider"), u"");
    EXPECT_EQ(toolbox::MVReadIniString(file, u"oledb", u"Password"), u"");
}

}  // namespace
