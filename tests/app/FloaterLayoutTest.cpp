// The floater's designed layout as the user sees it.
#include <gtest/gtest.h>

#include "tests/app/FloaterFixture.h"

namespace app::testing {
namespace {

using platform::UString;

class FloaterLayoutTest : public FloaterFixture {};

TEST_F(FloaterLayoutTest, WindowIsABorderless240By96FloaterThatStaysOnTop) {
    TKalvexFloaterFrm& floater = createFloater();
    EXPECT_EQ(floater.className(), u"TKalvexFloaterFrm");
    EXPECT_EQ(floater.caption(), u"KalvexFloaterFrm");
    EXPECT_EQ(floater.borderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(floater.clientWidth(), 240);
    EXPECT_EQ(floater.clientHeight(), 96);
    EXPECT_TRUE(floater.stayOnTop());
    EXPECT_EQ(floater.font().name, u"MS Sans Serif");
    EXPECT_EQ(floater.font().height, 11);
    EXPECT_EQ(floater.effectivePopupMenu(), &floater.PopupMenu2);
}

TEST_F(FloaterLayoutTest, ComponentsSitWhereDesigned) {
    TKalvexFloaterFrm& f = createFloater();
    struct Case {
        ui::Control* control;
        ui::Control* parent;
        ui::Rect bounds;
        UString caption;
    };
    const Case cases[] = {
        {&f.Panel7, &f, {0, 0, 240, 33}, u""},
        {&f.BitBtn1, &f.Panel7, {2, 2, 113, 25}, u"Gå till Tessel32"},
        {&f.Button2, &f.Panel7, {208, 1, 15, 15}, u"-"},
        {&f.Button1, &f.Panel7, {224, 1, 15, 15}, u"X"},
        {&f.Panel8, &f, {0, 33, 240, 28}, u""},
        {&f.Label1, &f.Panel8, {7, 8, f.Label1.width(), f.Label1.height()}, u"Aktuell patient:"},
        {&f.Label2, &f.Panel8, {82, 7, f.Label2.width(), f.Label2.height()}, u"(ingen)"},
        {&f.Panel5, &f, {0, 61, 240, 35}, u""},
        {&f.Panel6, &f, {0, 61, 240, 35}, u"Patienten finns ej i Tessel32"},
        {&f.Panel9, &f, {0, 61, 240, 35}, u""},
        {&f.Panel4, &f.Panel5, {0, 0, 62, 35}, u"0"},
        {&f.Panel11, &f.Panel5, {62, 0, 42, 35}, u"0"},
        {&f.Panel2, &f.Panel5, {104, 0, 44, 35}, u"0"},
        {&f.Panel3, &f.Panel5, {148, 0, 47, 35}, u"0"},
        {&f.Panel1, &f.Panel5, {195, 0, 45, 35}, u"0"},
        {&f.ListBox1, &f.Panel9, {88, 16, 57, 25}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.control->name()));
        EXPECT_EQ(c.control->parent(), c.parent);
        EXPECT_EQ(c.control->bounds(), c.bounds);
        EXPECT_EQ(c.control->caption(), c.caption);
    }
    EXPECT_FALSE(f.Panel10.visible());
    EXPECT_EQ(f.Panel10.caption(), u"Uppdaterar Tessels databas, vänta...");
}

TEST_F(FloaterLayoutTest, CountBoxesCarryTheirTitlesColoursAndFonts) {
    TKalvexFloaterFrm& f = createFloater();
    const std::pair<ui::Panel*, ui::Label*> boxes[] = {{&f.Panel4, &f.Label4},
                                                       {&f.Panel11, &f.Label5},
                                                       {&f.Panel2, &f.Label6},
                                                       {&f.Panel3, &f.Label7},
                                                       {&f.Panel1, &f.Label8}};
    const UString titles[] = {u"Registreringar", u"Brev", u"Dag S", u"Dag K", u"Bilder"};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        auto [box, title] = boxes[i];
        SCOPED_TRACE(platform::toUtf8(titles[i]));
        EXPECT_EQ(box->color(), ui::rgb(192, 192, 192));
        EXPECT_EQ(box->font(), (ui::Font{u"Arial", 16, ui::rgb(128, 0, 0), true}));
        EXPECT_EQ(box->verticalAlignment(), ui::VerticalAlignment::Bottom);
        EXPECT_EQ(box->bevelInner(), ui::Bevel::Lowered);
        EXPECT_EQ(title->parent(), box);
        EXPECT_EQ(title->caption(), titles[i]);
        EXPECT_EQ(title->height(), 12);
        EXPECT_EQ(title->font(), (ui::Font{u"Times New Roman", 9, ui::colors::Black, false}));
    }
    EXPECT_EQ(f.Label2.font(), (ui::Font{u"MS Sans Serif", 13, ui::rgb(0, 128, 0), true}));
}

TEST_F(FloaterLayoutTest, CountersAreInFrontMessagesBehindAndBatchAtTheBack) {
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_LT(f.Panel9.zIndex(), f.Panel6.zIndex());
    EXPECT_LT(f.Panel6.zIndex(), f.Panel5.zIndex());
    EXPECT_TRUE(f.Panel8.doubleBuffered);
}

TEST_F(FloaterLayoutTest, MenusHoldTheirItemsInOrderWithTheVersion) {
    TKalvexFloaterFrm& f = createFloater();
    std::vector<UString> tray;
    for (const ui::MenuItem* item : f.PopupMenu1.items) tray.push_back(item->caption);
    EXPECT_EQ(tray, (std::vector<UString>{u"Gå till Tessel32", u"-", u"Visa formulär", u"-", u"Version: 4.00.1", u"-",
                                          u"Avsluta"}));
    EXPECT_FALSE(f.Version1.enabled);

    std::vector<UString> settingsMenu;
    for (const ui::MenuItem* item : f.PopupMenu2.items) settingsMenu.push_back(item->caption);
    EXPECT_EQ(settingsMenu,
              (std::vector<UString>{u"Alltid överst", u"Starta minimerad", u"Fråga innan patient läggs till/uppdateras",
                                    u"Visa formulär vid byte av patient", u"Byt/lägg till patient i Tessel direkt"}));
}

TEST_F(FloaterLayoutTest, TrayIconStartsWithTheUnlitBulbOfThreeImages) {
    TKalvexFloaterFrm& f = createFloater();
    ASSERT_EQ(f.ImageList1.count(), 3);
    EXPECT_EQ(f.CoolTrayIcon1.icons(), &f.ImageList1);
    EXPECT_EQ(f.CoolTrayIcon1.iconIndex(), 0);
    EXPECT_EQ(f.CoolTrayIcon1.popupMenu, &f.PopupMenu1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.ImageList1.at(i).width, 16);
        EXPECT_EQ(f.ImageList1.at(i).height, 16);
    }
    // Three different pictures.
    EXPECT_NE(f.ImageList1.at(0).pixels, f.ImageList1.at(1).pixels);
    EXPECT_NE(f.ImageList1.at(0).pixels, f.ImageList1.at(2).pixels);
}

TEST_F(FloaterLayoutTest, ShownFloaterCanBeReadThroughTheWindowTree) {
    TKalvexFloaterFrm& floater = startFloater();
    const auto window = platform.desktop.findWindow(UString(u"TKalvexFloaterFrm"), std::nullopt);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(window, floater.windowHandle());
    std::vector<UString> texts;
    platform.desktop.enumChildWindows(window, [&](platform::WindowHandle child) {
        UString text;
        platform.desktop.getWindowText(child, text, 128);
        texts.push_back(text);
        return true;
    });
    for (const UString expected :
         {u"Gå till Tessel32", u"Aktuell patient:", u"(ingen)", u"Registreringar", u"Bilder"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << platform::toUtf8(expected);
    }
}

}  // namespace
}  // namespace app::testing
