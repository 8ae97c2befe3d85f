#include <gtest/gtest.h>

#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Application.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Panel.h"
#include "toolbox/MessageBoxes.h"

namespace {

using platform::UString;

// A dialog form as the program designs them: pickers of both kinds on the form, and one on a panel that
// belongs to another component and is not the form's to prepare.
class StatusForm : public ui::Form {
public:
    StatusForm() : ui::Form(nullptr, u"frmStatus", u"TfrmStatus") { setBounds(100, 100, 400, 300); }

    ui::DateTimePicker FromDate{this, u"FromDate", ui::DateTimeKind::Date};
    ui::DateTimePicker FromTime{this, u"FromTime", ui::DateTimeKind::Time};
    ui::Panel Panel1{this, u"Panel1"};
    ui::DateTimePicker NestedDate{&Panel1, u"NestedDate", ui::DateTimeKind::Date};
};

UString otherStyle() {
    for (const UString& name : ui::Application::styleNames()) {
        if (name != u"Windows") return name;
    }
    return {};
}

TEST(MVPrepareForm, WindowsStyleKeepsTheDesignedWidth) {
    platform::MemoryPlatform memory;
    ASSERT_EQ(ui::application().styleName(), u"Windows");
    StatusForm form;
    toolbox::MVPrepareForm(form);
    EXPECT_EQ(form.width(), 400);
    EXPECT_EQ(form.height(), 300);
}

TEST(MVPrepareForm, AnyOtherStyleWidensTheFormBy10Pixels) {
    platform::MemoryPlatform memory;
    const UString style = otherStyle();
    ASSERT_NE(style, u"") << "the platform offers no style but \"Windows\"";
    ASSERT_TRUE(ui::application().setStyle(style));
    StatusForm form;
    toolbox::MVPrepareForm(form);
    EXPECT_EQ(form.width(), 410);
    EXPECT_EQ(form.height(), 300);
    EXPECT_EQ(form.left(), 100);
}

TEST(MVPrepareForm, PickersOwnedByTheFormGetTheSwedishFormats) {
    platform::MemoryPlatform memory;
    StatusForm form;
    form.FromDate.setFormat(u"dd/MM/yy");
    form.NestedDate.setFormat(u"d MMM yyyy");
    toolbox::MVPrepareForm(form);
    EXPECT_EQ(form.FromDate.format(), u"yyyy-MM-dd");
    EXPECT_EQ(form.FromTime.format(), u"HH:mm");
    EXPECT_EQ(form.NestedDate.format(), u"d MMM yyyy");
}

}  // namespace
