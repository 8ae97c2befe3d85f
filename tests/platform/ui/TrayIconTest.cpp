// The notification-area icon: its peer, its click and menu, and minimise-to-tray with the application.
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/memory/MemoryPeers.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

// The floater's parts that take part: the main form and its icon.
class FloaterForm : public TestForm {
public:
    FloaterForm() : TestForm(u"TKalvexFloaterFrm") { setCaption(u"KalvexFloaterFrm"); }
    ui::TCoolTrayIcon2 CoolTrayIcon1{this, u"CoolTrayIcon1"};
};

class TrayIconTest : public UiTest {
protected:
    TrayIconTest() : floater(app.createForm<FloaterForm>()), icon(floater.CoolTrayIcon1) {}

    ui::MemoryTrayIconPeer& iconPeer() {
        auto* peer = dynamic_cast<ui::MemoryTrayIconPeer*>(icon.peer());
        if (peer == nullptr) throw std::logic_error("the icon has no headless peer");
        return *peer;
    }

    FloaterForm& floater;
    ui::TCoolTrayIcon2& icon;
};

TEST_F(TrayIconTest, TheIconAppearsWhenFirstNeededAndShowsItsChanges) {
    EXPECT_EQ(icon.peer(), nullptr);
    ui::ImageList images(nullptr, u"ImageList1");
    for (int i = 0; i < 3; ++i) images.add(ui::Bitmap(16, 16));
    icon.setIcons(&images);
    ASSERT_NE(icon.peer(), nullptr);
    EXPECT_TRUE(iconPeer().shown);
    EXPECT_EQ(iconPeer().shownIndex, 0);

    icon.setIconIndex(2);
    icon.setHint(u"Registreringar: 3\rBrev: 1");
    EXPECT_EQ(iconPeer().shownIndex, 2);
    EXPECT_EQ(iconPeer().shownHint, u"Registreringar: 3\rBrev: 1");
    icon.setIconVisible(false);
    EXPECT_FALSE(iconPeer().shown);
    EXPECT_EQ(iconPeer().updates, 4);
}

TEST_F(TrayIconTest, ClickRunsTheHandlerAndRightClickPopsUpTheMenu) {
    int clicks = 0;
    icon.onClick = [&](platform::Component&) { ++clicks; };
    icon.click();
    EXPECT_EQ(clicks, 1);

    icon.rightClick(1800, 1050);
    EXPECT_TRUE(widgetset.popups().empty()) << "no menu, nothing to pop up";
    ui::PopupMenu menu(nullptr, u"PopupMenu1");
    icon.popupMenu = &menu;
    icon.rightClick(1800, 1050);
    ASSERT_EQ(widgetset.popups().size(), 1u);
    EXPECT_EQ(widgetset.popups()[0].menu, &menu);
    EXPECT_EQ(widgetset.popups()[0].at, (ui::Point{1800, 1050}));
}

TEST_F(TrayIconTest, MinimisingWithMinimiseToTrayLeavesOnlyTheIcon) {
    icon.setMinimizeToTray(true);
    floater.show();
    app.minimize();
    EXPECT_TRUE(app.minimized());
    EXPECT_FALSE(floater.visible());
    EXPECT_TRUE(icon.iconVisible());

    // A click on the icon restores the application (the floater's handler does just that).
    icon.onClick = [&](platform::Component&) { app.restore(); };
    icon.click();
    EXPECT_FALSE(app.minimized());
    EXPECT_TRUE(floater.visible());
}

TEST_F(TrayIconTest, WithoutMinimiseToTrayTheFormStaysAndOnlyTheApplicationIsMinimised) {
    icon.setMinimizeToTray(true);
    icon.setMinimizeToTray(false);  // "Starta minimerad" turned off
    floater.show();
    app.minimize();
    EXPECT_TRUE(app.minimized());
    EXPECT_TRUE(floater.visible());
    app.restore();
    EXPECT_TRUE(floater.visible());
}

TEST_F(TrayIconTest, ARestoreBringsBackWhatTheIconHidEvenIfTheSwitchWentOffMeanwhile) {
    icon.setMinimizeToTray(true);
    floater.show();
    app.minimize();
    icon.setMinimizeToTray(false);
    app.restore();
    EXPECT_TRUE(floater.visible());
}

TEST_F(TrayIconTest, AFormHiddenBeforeTheMinimiseStaysHiddenAfterTheRestore) {
    icon.setMinimizeToTray(true);
    app.minimize();  // the floater was never shown
    app.restore();
    EXPECT_FALSE(floater.visible());
}

TEST_F(TrayIconTest, AHiddenIconComesBackWhenItIsAllThatIsLeft) {
    icon.setIconVisible(false);
    icon.setMinimizeToTray(true);
    floater.show();
    app.minimize();
    EXPECT_TRUE(icon.iconVisible());
}

TEST_F(TrayIconTest, TheDesktopShowsNeitherFloaterNorApplicationWindowInTheTray) {
    icon.setMinimizeToTray(true);
    floater.show();
    const platform::WindowHandle floaterWindow = desktop.findWindow(u"TKalvexFloaterFrm", std::nullopt);
    const platform::WindowHandle applicationWindow = desktop.findWindow(u"TApplication", std::nullopt);
    ASSERT_NE(floaterWindow, 0u);
    ASSERT_NE(applicationWindow, 0u);
    EXPECT_TRUE(desktop.isWindowVisible(floaterWindow));
    EXPECT_TRUE(desktop.isWindowVisible(applicationWindow));

    app.minimize();
    EXPECT_FALSE(desktop.isWindowVisible(floaterWindow));
    EXPECT_FALSE(desktop.isWindowVisible(applicationWindow));

    app.restore();
    EXPECT_TRUE(desktop.isWindowVisible(floaterWindow));
    EXPECT_FALSE(desktop.isIconic(applicationWindow));

    // To the taskbar instead: the application's window stays, minimised.
    icon.setMinimizeToTray(false);
    app.minimize();
    EXPECT_TRUE(desktop.isWindowVisible(applicationWindow));
    EXPECT_TRUE(desktop.isIconic(applicationWindow));
}

TEST_F(TrayIconTest, MinimiseAndRestoreTellTheirSubscribersOncePerChange) {
    int minimised = 0, restored = 0;
    const int a = app.subscribeMinimize([&] { ++minimised; });
    const int b = app.subscribeRestore([&] { ++restored; });
    app.minimize();
    app.minimize();
    app.restore();
    app.restore();
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(restored, 1);
    app.unsubscribe(a);
    app.unsubscribe(b);
    app.minimize();
    app.restore();
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(restored, 1);
}

}  // namespace
}  // namespace uitest
