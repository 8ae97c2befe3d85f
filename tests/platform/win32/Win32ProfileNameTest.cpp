// Where GetPrivateProfileString looks for a file: a name without a folder is the Windows folder's, not the current
// directory's, which is why the toolbox hands the profile reader full paths. The in-memory file system models the
// same rule (see tests/platform/memory/FileSystemTest.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Services.h"
#include "tests/platform/contract/ContractPlatform.h"
#include "tests/platform/win32/CurrentDirectoryScope.h"
#include "tests/platform/win32/UniqueName.h"

namespace {

using platform::UString;
using platform::win32::wide;

using win32test::CurrentDirectoryScope;

TEST(Win32ProfileNames, ANameWithoutFolderIsNotLookedForInTheCurrentDirectory) {
    auto platform = contract::makeContractPlatform();
    const UString folder = platform->scratchFolder();
    const UString name = win32test::uniqueName(u"KalvexProfile-") + u".udl";
    const std::string text = "[oledb]\r\nProvider=current\r\n";
    platform->writeFile(folder + name, std::vector<unsigned char>(text.begin(), text.end()));
    CurrentDirectoryScope restore;
    ASSERT_TRUE(SetCurrentDirectoryW(wide(folder)));

    platform::Win32FileSystem files;
    ASSERT_TRUE(files.fileExists(name)) << "the file is there, as a relative name";
    EXPECT_EQ(files.privateProfileString(name, u"oledb", u"Provider", 256), u"");
    EXPECT_EQ(files.privateProfileString(u".\\" + name, u"oledb", u"Provider", 256), u"current");
    EXPECT_EQ(files.privateProfileString(files.fullPath(name), u"oledb", u"Provider", 256), u"current");
}

}  // namespace
