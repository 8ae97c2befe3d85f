// Listing files under a folder: every file with an empty mask, the matching files of each folder with a mask, every
// sub-folder searched depth first either way, and a failure shown with what was found kept.
#include <algorithm>

#include "tests/toolbox/DataLinkFixture.h"
#include "toolbox/FileListing.h"

namespace toolbox::testing {
namespace {

class FindFilesTest : public DataLinkTest {
protected:
    FindFilesTest() {
        for (const char16_t* file : {u"a.udl", u"b.txt", u"Sub1/c.UDL", u"Sub1/Deep/d.udl", u"Sub1/Deep/e.txt",
                                     u"Sub2/f.txt", u"Folder.udl/g.udl", u"OnlyFolders/Inner/h.udl"}) {
            writeBytes(top() + file, "x");
        }
        std::filesystem::create_directories(platform::toUtf8(top() + u"Empty"));
    }
    UString top() const { return native(root.path() / "Top") + u"/"; }
    std::vector<UString> sorted(std::vector<UString> paths) const {
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    std::vector<UString> paths(std::initializer_list<const char16_t*> names) const {
        std::vector<UString> full;
        for (const char16_t* name : names) full.push_back(top() + name);
        return sorted(full);
    }
};

TEST_F(FindFilesTest, AnEmptyMaskListsEveryFileDepthFirst) {
    const std::vector<UString> found = MVFindFiles(top(), u"");
    EXPECT_EQ(sorted(found), paths({u"a.udl", u"b.txt", u"Sub1/c.UDL", u"Sub1/Deep/d.udl", u"Sub1/Deep/e.txt",
                                    u"Sub2/f.txt", u"Folder.udl/g.udl", u"OnlyFolders/Inner/h.udl"}));
    // Depth first: everything below a folder comes in one run, whatever order the folders came in.
    for (const UString& folder : {top() + u"Sub1/", top() + u"Sub1/Deep/", top() + u"Sub2/"}) {
        const auto inside = [&](const UString& path) { return path.starts_with(folder); };
        const auto first = std::find_if(found.begin(), found.end(), inside);
        const auto last = std::find_if(found.rbegin(), found.rend(), inside).base();
        EXPECT_TRUE(std::all_of(first, last, inside)) << platform::toUtf8(folder);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FindFilesTest, AMaskListsTheMatchingFilesOfEveryFolderOnce) {
    const std::vector<UString> expected =
        paths({u"a.udl", u"Sub1/c.UDL", u"Sub1/Deep/d.udl", u"Folder.udl/g.udl", u"OnlyFolders/Inner/h.udl"});
    EXPECT_EQ(sorted(MVFindFiles(top(), u"*.udl")), expected);
    // Without the trailing separator, the same.
    EXPECT_EQ(sorted(MVFindFiles(top().substr(0, top().size() - 1), u"*.udl")), expected);
    EXPECT_EQ(sorted(MVFindFiles(top() + u"Sub2", u"*.udl")), std::vector<UString>{});
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FindFilesTest, AFolderThatIsNotThereHasNoFiles) {
    EXPECT_TRUE(MVFindFiles(top() + u"Saknas", u"").empty());
    EXPECT_TRUE(MVFindFiles(top() + u"Saknas/", u"*.udl").empty());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FindFilesTest, ALinkedFolderIsNotSearchedSoALoopListsEachFileOnce) {
    std::filesystem::create_directory_symlink(platform::toUtf8(top() + u"Sub1"),
                                              platform::toUtf8(top() + u"Sub1/Deep/BackUp"));
    std::filesystem::create_directory_symlink(platform::toUtf8(top() + u"Sub2"),
                                              platform::toUtf8(top() + u"Elsewhere"));
    EXPECT_EQ(sorted(MVFindFiles(top(), u"")),
              paths({u"a.udl", u"b.txt", u"Sub1/c.UDL", u"Sub1/Deep/d.udl", u"Sub1/Deep/e.txt", u"Sub2/f.txt",
                     u"Folder.udl/g.udl", u"OnlyFolders/Inner/h.udl"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FindFilesTest, AFailureIsShownAndWhatWasFoundBeforeItIsKept) {
    memory.fileSystem.refusedListings.push_back(top() + u"Sub2");
    // What comes before the refused folder depends on the file system's order; the platform's own listing says it.
    std::vector<UString> before;
    for (const platform::FolderEntry& entry : memory.fileSystem.listFolder(top(), u"*")) {
        if (entry.name == u"Sub2") break;
        for (const UString& file : MVFindFiles(top() + entry.name, u"")) before.push_back(file);
        if (!entry.isFolder) before.push_back(top() + entry.name);
    }
    ASSERT_EQ(boxes().size(), 0u);

    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    const std::vector<UString> found = MVFindFiles(top(), u"");
    EXPECT_EQ(sorted(found), sorted(before));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, u"Det gick inte att skanna efter filer!\r\rAccess is denied.");
}

}  // namespace
}  // namespace toolbox::testing
