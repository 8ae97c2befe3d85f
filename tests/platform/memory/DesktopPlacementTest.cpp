// Where the simulated desktop puts windows, as Windows does (checked under Wine): new top-level windows on top, new
// children below their siblings, activation raising a top-level window; and enumeration that survives a visitor
// changing the desktop.
#include <gtest/gtest.h>

#include "platform/memory/SimulatedDesktop.h"

namespace platform {
namespace {

class DesktopPlacementTest : public ::testing::Test {
protected:
    WindowHandle window(const UString& text, WindowHandle parent = 0, bool visible = true) {
        return desktop.createWindow(SimulatedWindowSpec{u"TStatic", text, parent, visible, 0});
    }
    std::vector<WindowHandle> children(WindowHandle parent) {
        std::vector<WindowHandle> seen;
        desktop.enumChildWindows(parent, [&](WindowHandle found) {
            seen.push_back(found);
            return true;
        });
        return seen;
    }

    SimulatedDesktop desktop;
};

TEST_F(DesktopPlacementTest, NewChildrenGoBelowTheirSiblingsAndTopLevelWindowsOnTop) {
    const WindowHandle lower = window(u"lower");
    const WindowHandle upper = window(u"upper");
    const WindowHandle first = window(u"first", upper);
    const WindowHandle second = window(u"second", upper);
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{upper, lower}));
    EXPECT_EQ(children(upper), (std::vector<WindowHandle>{first, second}));

    desktop.moveToTop(second);
    EXPECT_EQ(children(upper), (std::vector<WindowHandle>{second, first}));
    desktop.moveToBottom(upper);
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{lower, upper}));
}

TEST_F(DesktopPlacementTest, ActivatingCommandsRaiseATopLevelWindow) {
    struct Case {
        ShowCommand command;
        bool raises;
    };
    const Case cases[] = {
        {ShowCommand::Show, true},      {ShowCommand::ShowNormal, true}, {ShowCommand::Restore, true},
        {ShowCommand::Minimize, false}, {ShowCommand::Hide, false},
    };
    for (const Case& c : cases) {
        const WindowHandle target = window(u"target");
        const WindowHandle above = window(u"above");
        desktop.showWindow(target, c.command);
        EXPECT_EQ(desktop.topLevelWindows().front(), c.raises ? target : above) << static_cast<int>(c.command);
        desktop.destroyWindow(target);
        desktop.destroyWindow(above);
    }
    // A child keeps its place among its siblings.
    const WindowHandle parent = window(u"parent");
    const WindowHandle child = window(u"child", parent, false);
    const WindowHandle sibling = window(u"sibling", parent);
    desktop.setMinimized(child, true);
    desktop.showWindow(child, ShowCommand::Restore);
    EXPECT_EQ(children(parent), (std::vector<WindowHandle>{child, sibling}));
    desktop.moveToBottom(child);
    desktop.showWindow(child, ShowCommand::Show);
    EXPECT_EQ(children(parent), (std::vector<WindowHandle>{sibling, child}));
}

TEST_F(DesktopPlacementTest, ShowCommandsSetVisibilityAndMinimisedState) {
    struct Case {
        ShowCommand command;
        bool visible;
        bool minimized;
    };
    const Case cases[] = {
        {ShowCommand::Hide, false, true},  // hiding keeps the minimised state
        {ShowCommand::Show, true, true},   // showing too
        {ShowCommand::Restore, true, false}, {ShowCommand::ShowNormal, true, false},
        {ShowCommand::Minimize, true, true},
    };
    for (const Case& c : cases) {
        const WindowHandle target = window(u"target", 0, false);
        desktop.setMinimized(target, true);
        EXPECT_FALSE(desktop.showWindow(target, c.command)) << "it was hidden";
        EXPECT_EQ(desktop.isWindowVisible(target), c.visible) << static_cast<int>(c.command);
        EXPECT_EQ(desktop.isIconic(target), c.minimized) << static_cast<int>(c.command);
        desktop.destroyWindow(target);
    }
}

TEST_F(DesktopPlacementTest, ForegroundWindowIsTheTopLevelWindowRaised) {
    const WindowHandle tessel = window(u"Tessel32");
    const WindowHandle field = window(u"field", tessel);
    const WindowHandle floater = window(u"floater");
    EXPECT_EQ(desktop.foregroundWindow(), 0u);

    ASSERT_TRUE(desktop.setForegroundWindow(field));
    EXPECT_EQ(desktop.foregroundWindow(), tessel);
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{tessel, floater}));

    ASSERT_TRUE(desktop.bringWindowToTop(floater));
    EXPECT_EQ(desktop.foregroundWindow(), tessel) << "raising is not activating the foreground";
    desktop.destroyWindow(tessel);
    EXPECT_EQ(desktop.foregroundWindow(), 0u);
    EXPECT_FALSE(desktop.setForegroundWindow(tessel));
}

TEST_F(DesktopPlacementTest, EnumerationSkipsWindowsTheVisitorDestroysAndIgnoresOnesItMakes) {
    const WindowHandle parent = window(u"parent");
    const WindowHandle a = window(u"a", parent);
    const WindowHandle aChild = window(u"a child", a);
    const WindowHandle b = window(u"b", parent);
    std::vector<WindowHandle> seen;
    desktop.enumChildWindows(parent, [&](WindowHandle found) {
        seen.push_back(found);
        if (found == a) {
            desktop.destroyWindow(b);
            window(u"made during the walk", parent);
        }
        return true;
    });
    EXPECT_EQ(seen, (std::vector<WindowHandle>{a, aChild}));

    std::vector<WindowHandle> topLevel;
    const WindowHandle other = window(u"other");
    desktop.enumTopLevelWindows([&](WindowHandle found) {
        topLevel.push_back(found);
        desktop.destroyWindow(parent);
        return true;
    });
    EXPECT_EQ(topLevel, std::vector<WindowHandle>{other});
}

TEST_F(DesktopPlacementTest, TheDesktopAsParentMeansEveryWindow) {
    const WindowHandle top = window(u"top");
    const WindowHandle child = window(u"child", top);
    const WindowHandle other = window(u"other");
    EXPECT_EQ(children(0), (std::vector<WindowHandle>{other, top, child}));
}

TEST_F(DesktopPlacementTest, FindWindowSeesHiddenWindowsAndTextsChangedLater) {
    const WindowHandle hidden = window(u"Old title", 0, false);
    desktop.setWindowText(hidden, u"Kalvex Dental - [Patient]");
    EXPECT_EQ(desktop.findWindow(std::nullopt, UString(u"kalvex dental - [patient]")), hidden);
    EXPECT_EQ(desktop.findWindow(std::nullopt, UString(u"Old title")), 0u);
    EXPECT_EQ(desktop.findWindow(std::nullopt, std::nullopt), hidden);
}

}  // namespace
}  // namespace platform
