// The smaller kinds: menus and their items, progress bars, list boxes, image lists and pickers.
#include <vector>

#include "platform/Error.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/memory/MemoryPeers.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

class ControlKindsTest : public UiTest {};

struct ItemCase {
    const char* what;
    const char16_t* caption;
    bool enabled;
    bool visible;
    bool runs;
};

TEST_F(ControlKindsTest, OnlyAnItemTheUserCanChooseRunsItsHandler) {
    const ItemCase cases[] = {{"plain item", u"Avsluta", true, true, true},
                              {"disabled (the version item)", u"Version: 4.00.1", false, true, false},
                              {"separator", u"-", true, true, false},
                              {"hidden", u"Visa formulär", true, false, false}};
    for (const ItemCase& c : cases) {
        ui::MenuItem item(nullptr, u"Item", c.caption);
        item.enabled = c.enabled;
        item.visible = c.visible;
        int clicks = 0;
        item.onClick = [&](platform::Component&) { ++clicks; };
        item.click();
        EXPECT_EQ(clicks, c.runs ? 1 : 0) << c.what;
    }
}

TEST_F(ControlKindsTest, APopupMenuKeepsItsItemsInOrderAndPopsUpThroughTheWidgetset) {
    ui::PopupMenu menu(nullptr, u"PopupMenu1");
    ui::MenuItem go(&menu, u"GtillTessel321", u"Gå till Tessel32");
    ui::MenuItem quit(&menu, u"Avsluta1", u"Avsluta");
    menu.add(go);
    menu.addSeparator();
    menu.add(quit);
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_TRUE(menu.items[1]->isSeparator());
    EXPECT_EQ(menu.items[2], &quit);

    menu.popup(10, 20);
    ASSERT_EQ(widgetset.popups().size(), 1u);
    EXPECT_EQ(widgetset.popups()[0].at, (ui::Point{10, 20}));
}

TEST_F(ControlKindsTest, AProgressBarKeepsItsPositionInsideTheRange) {
    ui::ProgressBar bar(nullptr, u"ProgressBar1");
    bar.setRange(0, 250);
    bar.setPosition(300);
    EXPECT_EQ(bar.position(), 250);
    bar.setPosition(-5);
    EXPECT_EQ(bar.position(), 0);
    bar.setPosition(120);
    bar.setRange(0, 100);
    EXPECT_EQ(bar.position(), 100) << "a narrower range pulls the position in";
    EXPECT_THROW(bar.setRange(10, 5), std::invalid_argument);
    EXPECT_EQ(bar.max(), 100);
}

TEST_F(ControlKindsTest, AListBoxSelectsOnlyItemsItHas) {
    ui::ListBox list(nullptr, u"ListBox1");
    list.setItems({u"first", u"second"});
    list.setItemIndex(1);
    EXPECT_EQ(list.itemIndex(), 1);
    list.setItemIndex(2);
    EXPECT_EQ(list.itemIndex(), -1);
    list.setItemIndex(0);
    list.addItem(u"third");
    EXPECT_EQ(list.itemIndex(), 0) << "adding keeps the selection";
    list.setItems({u"new"});
    EXPECT_EQ(list.itemIndex(), -1) << "new items start without a selection";
    list.setItemIndex(0);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.itemIndex(), -1);
}

TEST_F(ControlKindsTest, AnOwnerDrawnListDecidesHowEachItemLooks) {
    ui::ListBox list(nullptr, u"ListBox1");
    list.setItems({u"ok", u"failed"});
    list.setItemIndex(0);
    EXPECT_EQ(list.drawingOf(1).text, u"failed");
    EXPECT_FALSE(list.drawingOf(1).selected);
    EXPECT_TRUE(list.drawingOf(0).selected);

    list.onDrawItem = [](ui::ListBox&, ui::ListItemDrawing& item) {
        if (item.text == u"failed") item.textColor = ui::colors::Red;
        item.text = u"> " + item.text;
    };
    const ui::ListItemDrawing drawn = list.drawingOf(1);
    EXPECT_EQ(drawn.text, u"> failed");
    EXPECT_EQ(drawn.textColor, ui::colors::Red);
    EXPECT_EQ(drawn.index, 1);
    EXPECT_THROW(list.drawingOf(2), std::out_of_range);
}

TEST_F(ControlKindsTest, AUsersChoiceInAListSelectsAndClicks) {
    ui::ListBox list(nullptr, u"ListBox1");
    list.setItems({u"a", u"b"});
    int selectedWhenClicked = -2;
    list.onClick = [&](platform::Component&) { selectedWhenClicked = list.itemIndex(); };
    list.selectByUser(1);
    EXPECT_EQ(selectedWhenClicked, 1);
}

TEST_F(ControlKindsTest, AFollowerOfAListIsToldOfEachAddedItemOnceItIsInTheList) {
    ui::ListBox list(nullptr, u"ListBox1");
    std::vector<platform::UString> told;
    list.onItemAdded = [&](const platform::UString& item) {
        EXPECT_EQ(list.items().back(), item);
        told.push_back(item);
    };
    list.addItem(u"Ingen förändring på 1");
    list.addItem(u"fel\r\rorsak");
    // Replacing or clearing the whole list adds no item.
    list.setItems({u"new"});
    list.clear();
    list.addItem(u"");
    EXPECT_EQ(told, (std::vector<platform::UString>{u"Ingen förändring på 1", u"fel\r\rorsak", u""}));
}

TEST_F(ControlKindsTest, AnImageListTakesOnlyPicturesOfItsSize) {
    ui::ImageList images(nullptr, u"ImageList1");
    EXPECT_EQ(images.add(ui::Bitmap(16, 16)), 0);
    EXPECT_EQ(images.add(ui::Bitmap(16, 16)), 1);
    EXPECT_THROW(images.add(ui::Bitmap(32, 32)), platform::Error);
    ui::Bitmap hollow;
    hollow.width = 16;
    hollow.height = 16;  // no pixels
    EXPECT_THROW(images.add(hollow), platform::Error);
    EXPECT_EQ(images.count(), 2);
}

TEST_F(ControlKindsTest, KindSpecificChangesTellThePeerTheAppearanceChanged) {
    ui::DateTimePicker picker(nullptr, u"DateTimePicker1", ui::DateTimeKind::Time);
    picker.createPeers();
    picker.setFormat(u"HH:mm");
    picker.setFormat(u"HH:mm");
    EXPECT_EQ(picker.format(), u"HH:mm");
    const auto& updates = dynamic_cast<ui::MemoryControlPeer&>(*picker.peer()).updates();
    EXPECT_EQ(updates, std::vector<ui::Property>{ui::Property::Appearance});
}

}  // namespace
}  // namespace uitest
