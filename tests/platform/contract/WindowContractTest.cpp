// Finding, enumerating and reading windows. Other programs' windows share a real desktop, so these tests look only
// at their own windows (of classes no other program has) and at the order among them.
#include <algorithm>

#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using platform::WindowHandle;

class WindowContractTest : public ContractTest {
protected:
    WindowHandle window(const UString& className, const UString& text = u"", WindowHandle parent = 0,
                        bool visible = false) {
        const WindowHandle made = contract().createWindow(className, text, parent, visible);
        EXPECT_NE(made, 0u);
        return made;
    }
    // The test's own windows among the top-level windows, in the order enumeration gives them.
    std::vector<WindowHandle> topLevelAmong(const std::vector<WindowHandle>& own) {
        std::vector<WindowHandle> seen;
        desktop().enumTopLevelWindows([&](WindowHandle found) {
            if (std::find(own.begin(), own.end(), found) != own.end()) seen.push_back(found);
            return true;
        });
        return seen;
    }
    std::vector<WindowHandle> childrenOf(WindowHandle parent) {
        std::vector<WindowHandle> seen;
        desktop().enumChildWindows(parent, [&](WindowHandle found) {
            seen.push_back(found);
            return true;
        });
        return seen;
    }
    UString classOf(WindowHandle handle, int bufferChars = 256) {
        UString name;
        const int copied = desktop().getClassName(handle, name, bufferChars);
        EXPECT_EQ(copied, static_cast<int>(name.size()));
        return name;
    }
    UString textOf(WindowHandle handle, int bufferChars = 256) {
        UString text;
        const int copied = desktop().getWindowText(handle, text, bufferChars);
        EXPECT_EQ(copied, static_cast<int>(text.size()));
        return text;
    }
};

TEST_F(WindowContractTest, FindWindowMatchesClassAndTitleWithoutRegardToCase) {
    const UString className = unique(u"KfContractFind");
    const UString title = unique(u"Kf Contract Title");
    const WindowHandle target = window(className, title);
    const WindowHandle otherTitle = window(unique(u"KfContractFindOther"), u"Something else");
    (void)otherTitle;

    EXPECT_EQ(desktop().findWindow(className, title), target);
    EXPECT_EQ(desktop().findWindow(platform::upperCase(className), platform::lowerCase(title)), target);
    EXPECT_EQ(desktop().findWindow(className, std::nullopt), target);
    EXPECT_EQ(desktop().findWindow(std::nullopt, title), target);
    EXPECT_EQ(desktop().findWindow(className, UString(u"Something else")), 0u);
    EXPECT_EQ(desktop().findWindow(unique(u"KfContractNoSuchClass"), std::nullopt), 0u);
}

TEST_F(WindowContractTest, FindWindowLooksAtTopLevelWindowsOnlyAndTakesTheTopmost) {
    const UString className = unique(u"KfContractStack");
    const WindowHandle lower = window(className);
    const WindowHandle upper = window(className);
    const UString childClass = unique(u"KfContractChildOnly");
    window(childClass, u"", upper);

    EXPECT_EQ(desktop().findWindow(className, std::nullopt), upper);
    EXPECT_EQ(desktop().findWindow(childClass, std::nullopt), 0u);
    ASSERT_TRUE(desktop().bringWindowToTop(lower));
    EXPECT_EQ(desktop().findWindow(className, std::nullopt), lower);
}

TEST_F(WindowContractTest, TopLevelWindowsComeTopmostFirstHiddenOnesIncluded) {
    const UString className = unique(u"KfContractOrder");
    const WindowHandle first = window(className, u"first", 0, true);
    const WindowHandle second = window(className, u"second", 0, false);
    const WindowHandle third = window(className, u"third", 0, true);
    const std::vector<WindowHandle> own{first, second, third};

    EXPECT_EQ(topLevelAmong(own), (std::vector<WindowHandle>{third, second, first}));
    ASSERT_TRUE(desktop().bringWindowToTop(first));
    EXPECT_EQ(topLevelAmong(own), (std::vector<WindowHandle>{first, third, second}));
}

TEST_F(WindowContractTest, ChildWindowsComeAtEveryDepthEachBeforeItsChildren) {
    const UString className = unique(u"KfContractTree");
    const WindowHandle root = window(className, u"root");
    const WindowHandle a = window(className, u"a", root, true);
    const WindowHandle aa = window(className, u"aa", a, true);
    const WindowHandle aaa = window(className, u"aaa", aa, false);
    const WindowHandle ab = window(className, u"ab", a, true);
    const WindowHandle b = window(className, u"b", root, true);

    // The contract's windows go on top of their siblings, so the newest sibling comes first.
    EXPECT_EQ(childrenOf(root), (std::vector<WindowHandle>{b, a, ab, aa, aaa}));
    EXPECT_EQ(childrenOf(a), (std::vector<WindowHandle>{ab, aa, aaa}));
    EXPECT_TRUE(childrenOf(aaa).empty());

    ASSERT_TRUE(desktop().bringWindowToTop(a));
    EXPECT_EQ(childrenOf(root), (std::vector<WindowHandle>{a, ab, aa, aaa, b}));

    std::vector<WindowHandle> untilStopped;
    desktop().enumChildWindows(root, [&](WindowHandle found) {
        untilStopped.push_back(found);
        return found != aa;
    });
    EXPECT_EQ(untilStopped, (std::vector<WindowHandle>{a, ab, aa}));
}

TEST_F(WindowContractTest, ClassAndTextAreReadThroughABufferThatKeepsRoomForTheNull) {
    const UString base = unique(u"KfContractLongClass");
    const UString longClass = base + UString(200 - base.size(), u'c');
    const UString longText = UString(150, u't') + u"end";
    const WindowHandle handle = window(longClass, longText);

    EXPECT_EQ(classOf(handle), longClass);
    EXPECT_EQ(textOf(handle), longText);
    EXPECT_EQ(classOf(handle, 128), longClass.substr(0, 127));
    EXPECT_EQ(textOf(handle, 128), longText.substr(0, 127));
    EXPECT_EQ(textOf(handle, 1), u"");
    EXPECT_EQ(textOf(handle, 0), u"");

    contract().destroyWindow(handle);
    EXPECT_FALSE(desktop().isWindow(handle));
    EXPECT_EQ(classOf(handle), u"");
    EXPECT_EQ(textOf(handle), u"");
}

TEST_F(WindowContractTest, DestroyingAWindowTakesItsChildren) {
    const UString className = unique(u"KfContractDestroy");
    const WindowHandle parent = window(className);
    const WindowHandle child = window(className, u"", parent, true);
    EXPECT_TRUE(desktop().isWindow(child));
    contract().destroyWindow(parent);
    EXPECT_FALSE(desktop().isWindow(parent));
    EXPECT_FALSE(desktop().isWindow(child));
}

TEST_F(WindowContractTest, VisibilityNeedsTheWholeChainOfParents) {
    const UString className = unique(u"KfContractVisible");
    const WindowHandle parent = window(className, u"", 0, false);
    const WindowHandle child = window(className, u"", parent, true);

    EXPECT_FALSE(desktop().isWindowVisible(parent));
    EXPECT_FALSE(desktop().isWindowVisible(child)) << "a visible child of a hidden window is not visible";
    // ShowWindow answers whether the window was visible before.
    EXPECT_FALSE(desktop().showWindow(parent, platform::ShowCommand::Show));
    EXPECT_TRUE(desktop().isWindowVisible(parent));
    EXPECT_TRUE(desktop().isWindowVisible(child));
    EXPECT_TRUE(desktop().showWindow(parent, platform::ShowCommand::Hide));
    EXPECT_FALSE(desktop().isWindowVisible(child));
}

TEST_F(WindowContractTest, MinimiseAndRestore) {
    const UString className = unique(u"KfContractIconic");
    const WindowHandle handle = window(className, u"", 0, true);
    const WindowHandle newer = window(className, u"", 0, true);

    EXPECT_FALSE(desktop().isIconic(handle));
    EXPECT_TRUE(desktop().showWindow(handle, platform::ShowCommand::Minimize));
    EXPECT_TRUE(desktop().isIconic(handle));
    EXPECT_TRUE(desktop().isWindowVisible(handle)) << "a minimised window is still visible";

    desktop().showWindow(handle, platform::ShowCommand::Restore);
    EXPECT_FALSE(desktop().isIconic(handle));
    EXPECT_TRUE(desktop().isWindowVisible(handle));
    // Restoring activates the window, which raises it above the others.
    EXPECT_EQ(topLevelAmong({handle, newer}), (std::vector<WindowHandle>{handle, newer}));
}

TEST_F(WindowContractTest, CallsOnAWindowThatIsGoneFailQuietly) {
    const WindowHandle gone = window(unique(u"KfContractGone"));
    contract().destroyWindow(gone);
    EXPECT_FALSE(desktop().isWindowVisible(gone));
    EXPECT_FALSE(desktop().isIconic(gone));
    EXPECT_FALSE(desktop().showWindow(gone, platform::ShowCommand::Show));
    EXPECT_FALSE(desktop().bringWindowToTop(gone));
    EXPECT_EQ(desktop().sendMessage(gone, platform::wm::User, 1, 2), 0);
    EXPECT_TRUE(childrenOf(gone).empty());
}

}  // namespace
}  // namespace contract
