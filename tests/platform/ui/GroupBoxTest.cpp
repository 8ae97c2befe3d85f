// The group box: aligned children keep clear of its frame and of the caption's line, and its window carries the
// platform's class name.
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using GroupBoxTest = UiTest;

TEST_F(GroupBoxTest, AlignedChildrenStayInsideTheFrameBelowTheCaption) {
    TestForm form;
    ui::GroupBox box(&form, u"GroupBox1");
    ui::Label title(&form, u"Label1");
    ui::ListBox list(&form, u"ListBox1");
    box.setParent(&form);
    box.setCaption(u"DataProviders");
    box.setFont(ui::Font{u"Tahoma", 11});
    box.setBounds(0, 0, 209, 209);
    title.setParent(&box);
    title.setHeight(13);
    title.setAlign(ui::Align::Top);
    list.setParent(&box);
    list.setAlign(ui::Align::Client);
    form.setClientSize(209, 250);
    form.show();

    EXPECT_EQ(box.captionHeight(), 13);
    EXPECT_EQ(box.clientRect(), (ui::Rect{2, 15, 205, 192}));
    EXPECT_EQ(title.bounds(), (ui::Rect{2, 15, 205, 13}));
    EXPECT_EQ(list.bounds(), (ui::Rect{2, 28, 205, 179}));

    // A larger caption font pushes the children down with it.
    box.setFont(ui::Font{u"Tahoma", 20});
    box.realign();
    EXPECT_EQ(title.top(), 24);
    EXPECT_EQ(box.className(), u"TGroupBox");
}

}  // namespace
}  // namespace uitest
