// Folders and files as the data-link handling and the update check use them: the shell's folders, creating folders
// with their parents, creating a file that must never overwrite one, writing a file whole or as the work goes,
// reading one's bytes and its last-write time, replacing one in a single step, deleting, listing with a mask, and
// making a path absolute.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using platform::FolderEntry;

class FileSystemContractTest : public ContractTest {
protected:
    UString sep() { return UString(1, fileSystem().pathSeparator()); }
    UString scratch() { return contract().scratchFolder(); }
    UString file(const UString& name, const UString& contents) {
        const UString path = scratch() + name;
        contract().writeFile(path, eightBit(contents));
        return path;
    }
    // The order is the file system's own, which differs between file systems; the tests compare the entries.
    std::vector<FolderEntry> sorted(std::vector<FolderEntry> entries) {
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        return entries;
    }
};

TEST_F(FileSystemContractTest, ShellFoldersExistAndHaveNoTrailingSeparator) {
    for (const auto which : {platform::SpecialFolder::CommonProgramFiles, platform::SpecialFolder::AppData}) {
        const std::optional<UString> folder = fileSystem().specialFolder(which);
        ASSERT_TRUE(folder.has_value());
        ASSERT_FALSE(folder->empty());
        EXPECT_NE(folder->back(), fileSystem().pathSeparator()) << platform::toUtf8(*folder);
        EXPECT_TRUE(fileSystem().directoryExists(*folder)) << platform::toUtf8(*folder);
    }
    EXPECT_NE(fileSystem().specialFolder(platform::SpecialFolder::CommonProgramFiles),
              fileSystem().specialFolder(platform::SpecialFolder::AppData));
}

TEST_F(FileSystemContractTest, CreateFoldersMakesEveryMissingParent) {
    const UString deep = scratch() + u"Mervanta" + sep() + u"Mervanta Suite" + sep() + u"Data Links";
    ASSERT_FALSE(fileSystem().directoryExists(scratch() + u"Mervanta"));
    EXPECT_TRUE(fileSystem().createFolders(deep + sep()));
    EXPECT_TRUE(fileSystem().directoryExists(scratch() + u"Mervanta"));
    EXPECT_TRUE(fileSystem().directoryExists(deep));
    // A folder that is there already counts as made.
    EXPECT_TRUE(fileSystem().createFolders(deep));

    // A file in the way cannot become a folder, and stays a file.
    const UString blocker = file(u"blocker", u"x");
    EXPECT_FALSE(fileSystem().createFolders(blocker + sep() + u"below"));
    EXPECT_TRUE(fileSystem().fileExists(blocker));
    EXPECT_FALSE(fileSystem().createFolders(u""));
}

TEST_F(FileSystemContractTest, CreateEmptyFileNeverTouchesAnExistingFile) {
    const UString fresh = scratch() + u"Ny.udl";
    EXPECT_TRUE(fileSystem().createEmptyFile(fresh));
    EXPECT_TRUE(fileSystem().fileExists(fresh));
    EXPECT_EQ(fileSystem().privateProfileString(fresh, u"oledb", u"Provider", 256), u"");

    const UString kept = file(u"Tessel.udl", u"[oledb]\r\nProvider=SQLOLEDB.1;Data Source=srv\r\n");
    EXPECT_FALSE(fileSystem().createEmptyFile(kept));
    EXPECT_EQ(fileSystem().privateProfileString(kept, u"oledb", u"Provider", 256), u"SQLOLEDB.1;Data Source=srv");

    // Nor a folder, nor in a folder that is not there.
    EXPECT_TRUE(fileSystem().createFolders(scratch() + u"Folder.udl"));
    EXPECT_FALSE(fileSystem().createEmptyFile(scratch() + u"Folder.udl"));
    EXPECT_TRUE(fileSystem().directoryExists(scratch() + u"Folder.udl"));
    EXPECT_FALSE(fileSystem().createEmptyFile(scratch() + u"missing" + sep() + u"x.udl"));
}

// The files read back through the profile reader, which takes 8-bit and UTF-16 files alike: what it finds shows that
// the bytes arrived unchanged and that nothing of an older file survived.
TEST_F(FileSystemContractTest, WriteFileCreatesAFileHoldingExactlyTheBytes) {
    const UString eightBitFile = scratch() + u"Ny.udl";
    const std::vector<unsigned char> cp1252 = eightBit(u"[oledb]\r\nProvider=Klöver;User ID=Åsa\r\n");
    ASSERT_FALSE(fileSystem().fileExists(eightBitFile));
    EXPECT_TRUE(fileSystem().writeFile(eightBitFile, std::string(cp1252.begin(), cp1252.end())));
    EXPECT_TRUE(fileSystem().fileExists(eightBitFile));
    EXPECT_EQ(fileSystem().privateProfileString(eightBitFile, u"oledb", u"Provider", 256), u"Klöver;User ID=Åsa");

    // UTF-16 is half zero bytes: every one of them must be written, not the text up to the first.
    const UString wideFile = scratch() + u"Bred.udl";
    const std::vector<unsigned char> utf16 = utf16LeWithMark(u"[oledb]\r\nProvider=MSDASQL.1\r\n");
    EXPECT_TRUE(fileSystem().writeFile(wideFile, std::string(utf16.begin(), utf16.end())));
    EXPECT_EQ(fileSystem().privateProfileString(wideFile, u"oledb", u"Provider", 256), u"MSDASQL.1");

    // No bytes at all make an empty file.
    const UString empty = scratch() + u"Tom.txt";
    EXPECT_TRUE(fileSystem().writeFile(empty, std::string()));
    EXPECT_TRUE(fileSystem().fileExists(empty));
    EXPECT_EQ(fileSystem().privateProfileString(empty, u"oledb", u"Provider", 256), u"");
}

TEST_F(FileSystemContractTest, WriteFileReplacesALongerFileWhole) {
    const UString path = file(u"Logg.txt", u"[oledb]\r\nProvider=gammal och lång\r\nKvar=från förr\r\n");
    const std::string shorter = "[oledb]\r\nProvider=ny\r\n";
    EXPECT_TRUE(fileSystem().writeFile(path, shorter));
    EXPECT_EQ(fileSystem().privateProfileString(path, u"oledb", u"Provider", 256), u"ny");
    // Written over in part, the older file's last line would still be there after the new text.
    EXPECT_EQ(fileSystem().privateProfileString(path, u"oledb", u"Kvar", 256), u"");
}

TEST_F(FileSystemContractTest, WriteFileAndCreateFileFailWhereNoFileCanBeMade) {
    const UString inMissingFolder = scratch() + u"saknas" + sep() + u"Logg.txt";
    EXPECT_FALSE(fileSystem().writeFile(inMissingFolder, "text\r\n"));
    EXPECT_EQ(fileSystem().createFile(inMissingFolder), nullptr);
    EXPECT_FALSE(fileSystem().fileExists(inMissingFolder));
    EXPECT_FALSE(fileSystem().directoryExists(scratch() + u"saknas"));

    // A folder of that name stays a folder.
    ASSERT_TRUE(fileSystem().createFolders(scratch() + u"Mapp.txt"));
    EXPECT_FALSE(fileSystem().writeFile(scratch() + u"Mapp.txt", "text\r\n"));
    EXPECT_EQ(fileSystem().createFile(scratch() + u"Mapp.txt"), nullptr);
    EXPECT_TRUE(fileSystem().directoryExists(scratch() + u"Mapp.txt"));
    EXPECT_EQ(fileSystem().createFile(u""), nullptr);
}

// A file written while the work goes on, as a log is: created empty over an older file, and each write in the file
// for any reader before the call returns, not only once the file is closed.
TEST_F(FileSystemContractTest, CreateFileReplacesTheFileAndEveryWriteIsThereAtOnce) {
    const UString path = file(u"Logg.txt", u"en äldre och längre logg\r\nsom inte får finnas kvar\r\n");
    std::unique_ptr<platform::WritableFile> log = fileSystem().createFile(path);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(contract().readFile(path), "");

    const std::string first = "Ingen f\xF6r\xE4ndring p\xE5 19560412-3981\r\n";
    EXPECT_TRUE(log->write(first));
    EXPECT_EQ(contract().readFile(path), first);
    // Bytes as they are: a lone carriage return, a zero byte.
    const char kSecond[] = "Det gick inte\r\rfel\0slut\r\n";
    const std::string second(kSecond, sizeof kSecond - 1);
    EXPECT_TRUE(log->write(second));
    EXPECT_TRUE(log->write(""));
    EXPECT_EQ(contract().readFile(path), first + second);

    log.reset();
    EXPECT_EQ(contract().readFile(path), first + second);
    // Closed with its object: the file can be replaced again.
    EXPECT_TRUE(fileSystem().writeFile(path, "ny\r\n"));
    EXPECT_EQ(contract().readFile(path), "ny\r\n");
}

TEST_F(FileSystemContractTest, DeleteFileRemovesFilesOnly) {
    const UString doomed = file(u"Gammal.udl", u"[oledb]\r\n");
    EXPECT_TRUE(fileSystem().deleteFile(doomed));
    EXPECT_FALSE(fileSystem().fileExists(doomed));
    EXPECT_FALSE(fileSystem().deleteFile(doomed));

    ASSERT_TRUE(fileSystem().createFolders(scratch() + u"Mapp"));
    EXPECT_FALSE(fileSystem().deleteFile(scratch() + u"Mapp"));
    EXPECT_TRUE(fileSystem().directoryExists(scratch() + u"Mapp"));
}

TEST_F(FileSystemContractTest, ListFolderGivesMatchingFilesAndFolders) {
    file(u"Tessel.udl", u"");
    file(u"KALVEX.UDL", u"");
    file(u"readme.txt", u"");
    file(u"Tessel.udl.bak", u"");
    ASSERT_TRUE(fileSystem().createFolders(scratch() + u"Arkiv.udl"));
    ASSERT_TRUE(fileSystem().createFolders(scratch() + u"Under"));
    file(u"Under" + sep() + u"Inre.udl", u"");

    const std::vector<FolderEntry> everything{{u"Arkiv.udl", true},   {u"KALVEX.UDL", false},
                                              {u"Tessel.udl", false}, {u"Tessel.udl.bak", false},
                                              {u"Under", true},       {u"readme.txt", false}};
    EXPECT_EQ(sorted(fileSystem().listFolder(scratch(), u"*")), everything);
    // With or without the trailing separator.
    const UString withoutSeparator = scratch().substr(0, scratch().size() - 1);
    EXPECT_EQ(sorted(fileSystem().listFolder(withoutSeparator, u"*")), everything);

    const std::vector<FolderEntry> dataLinks{{u"Arkiv.udl", true}, {u"KALVEX.UDL", false}, {u"Tessel.udl", false}};
    EXPECT_EQ(sorted(fileSystem().listFolder(scratch(), u"*.udl")), dataLinks);
    EXPECT_EQ(sorted(fileSystem().listFolder(scratch(), u"??????.TXT")),
              (std::vector<FolderEntry>{{u"readme.txt", false}}));
    EXPECT_EQ(fileSystem().listFolder(scratch() + u"Under", u"*"), (std::vector<FolderEntry>{{u"Inre.udl", false}}));
}

TEST_F(FileSystemContractTest, ListingNothingGivesAnEmptyList) {
    file(u"readme.txt", u"");
    EXPECT_TRUE(fileSystem().listFolder(scratch(), u"*.udl").empty());
    EXPECT_TRUE(fileSystem().listFolder(scratch() + u"missing", u"*").empty());
    EXPECT_TRUE(fileSystem().listFolder(scratch() + u"missing" + sep() + u"deeper", u"*").empty());
    ASSERT_TRUE(fileSystem().createFolders(scratch() + u"Tom"));
    EXPECT_TRUE(fileSystem().listFolder(scratch() + u"Tom", u"*").empty());
}

TEST_F(FileSystemContractTest, FullPathCountsFromTheCurrentDirectory) {
    const UString current = fileSystem().currentDirectory();
    ASSERT_FALSE(current.empty());
    EXPECT_TRUE(platform::sameText(fileSystem().fullPath(u"Tessel.udl"), current + u"Tessel.udl"))
        << platform::toUtf8(fileSystem().fullPath(u"Tessel.udl"));
    EXPECT_TRUE(platform::sameText(fileSystem().fullPath(u"Sub" + sep() + u"." + sep() + u"T.udl"),
                                   current + u"Sub" + sep() + u"T.udl"));
    // An absolute path stays where it is, its "." and ".." resolved, whether the file is there or not.
    EXPECT_EQ(fileSystem().fullPath(scratch() + u"a" + sep() + u".." + sep() + u"b.udl"), scratch() + u"b.udl");
    EXPECT_EQ(fileSystem().fullPath(u""), u"");
}

TEST_F(FileSystemContractTest, ReadFileBytesGivesEveryByteOrNothing) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    const UString path = scratch() + u"Program.exe";
    ASSERT_TRUE(fileSystem().writeFile(path, bytes + bytes));
    EXPECT_EQ(fileSystem().readFileBytes(path), bytes + bytes);
    EXPECT_EQ(fileSystem().readFileBytes(file(u"Tom.exe", u"")), std::string());
    EXPECT_EQ(fileSystem().readFileBytes(scratch() + u"Saknas.exe"), std::nullopt);
    ASSERT_TRUE(fileSystem().createFolders(scratch() + u"Mapp"));
    EXPECT_EQ(fileSystem().readFileBytes(scratch() + u"Mapp"), std::nullopt);
}

// DOS date and time of the local clock: a file written now carries the local time of now, to the two seconds
// the format keeps.
TEST_F(FileSystemContractTest, TheLastWriteTimeIsTheLocalTimePackedAsDosDoes) {
    const auto packed = [](const platform::LocalTime& t) {
        const auto date = static_cast<std::uint32_t>(((t.year - 1980) << 9) | (t.month << 5) | t.day);
        const auto time = static_cast<std::uint32_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
        return (date << 16) | time;
    };
    const std::uint32_t before = packed(contract().systemInfo().localTime());
    const UString path = file(u"Ny.exe", u"MZ");
    const std::uint32_t after = packed(contract().systemInfo().localTime());
    const std::optional<std::uint32_t> written = fileSystem().lastWriteDosTime(path);
    ASSERT_TRUE(written.has_value());
    // A packed stamp orders as the times do; the file's may be rounded down by one two-second step.
    EXPECT_GE(*written + 1, before);
    EXPECT_LE(*written, after);
    EXPECT_EQ(fileSystem().lastWriteDosTime(scratch() + u"Saknas.exe"), std::nullopt);
}

TEST_F(FileSystemContractTest, ReplaceFileMovesTheFileOverAnotherInOneStep) {
    const UString source = file(u"Ny.exe.download", u"ny version");
    const UString target = file(u"Ny.exe", u"gammal version som är längre");
    EXPECT_TRUE(fileSystem().replaceFile(source, target));
    EXPECT_FALSE(fileSystem().fileExists(source));
    EXPECT_EQ(fileSystem().readFileBytes(target), std::string("ny version"));
    // Without a file of that name the source simply takes the name.
    const UString second = file(u"Andra.download", u"andra");
    EXPECT_TRUE(fileSystem().replaceFile(second, scratch() + u"Andra.exe"));
    EXPECT_EQ(fileSystem().readFileBytes(scratch() + u"Andra.exe"), std::string("andra"));
    // A missing source changes nothing.
    EXPECT_FALSE(fileSystem().replaceFile(scratch() + u"Saknas", target));
    EXPECT_EQ(fileSystem().readFileBytes(target), std::string("ny version"));
}

}  // namespace
}  // namespace contract
