// Forms: showing, closing (the main form's close ends the program), modal forms and their buttons, creation
// and the application's run, the control under a point, and a stay-on-top switch that fails.
#include <memory>
#include <optional>
#include <vector>

#include "platform/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"
#include "platform/ui/memory/MemoryPeers.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using ui::CloseAction;
using ui::ModalResult;

class FormTest : public UiTest {};

TEST_F(FormTest, ShowRealizesTheFormAndRunsOnShowEachTimeItBecomesVisible) {
    TestForm form;
    ui::Panel panel(nullptr, u"Panel");
    panel.setParent(&form);
    std::vector<bool> everShownDuringOnShow;
    form.onShow = [&](platform::Component&) { everShownDuringOnShow.push_back(form.everShown()); };
    EXPECT_FALSE(form.visible());
    EXPECT_EQ(form.peer(), nullptr);

    form.show();
    EXPECT_TRUE(form.visible());
    EXPECT_NE(form.peer(), nullptr);
    EXPECT_NE(panel.peer(), nullptr);
    EXPECT_TRUE(form.everShown());

    form.show();  // already visible: no second onShow
    form.hide();
    EXPECT_FALSE(form.visible());
    form.show();
    // The first onShow can tell it is the first showing.
    EXPECT_EQ(everShownDuringOnShow, (std::vector<bool>{false, true}));
}

struct CloseCase {
    const char* what;
    bool isMain;
    std::optional<CloseAction> handlerAnswer;  // nothing: the handler leaves the default
    CloseAction expectedDefault;
    bool expectVisible;
    bool expectTerminated;
};

TEST_F(FormTest, CloseRunsOnCloseWithThePlatformsDefaultAndActsOnTheAnswer) {
    const CloseCase cases[] = {
        {"main form", true, std::nullopt, CloseAction::Free, false, true},
        {"main form, handler says hide", true, CloseAction::Hide, CloseAction::Free, false, true},
        {"main form, handler refuses", true, CloseAction::None, CloseAction::Free, true, false},
        {"other form", false, std::nullopt, CloseAction::Hide, false, false},
        {"other form, handler refuses", false, CloseAction::None, CloseAction::Hide, true, false},
    };
    for (const CloseCase& c : cases) {
        platform::MemoryPlatform own;
        ui::Application& application = own.widgetset.application();
        TestForm& main = application.createForm<TestForm>();
        TestForm& other = application.createForm<TestForm>();
        TestForm& form = c.isMain ? main : other;
        std::optional<CloseAction> offered;
        form.onClose = [&](ui::Form&, CloseAction& action) {
            offered = action;
            if (c.handlerAnswer) action = *c.handlerAnswer;
        };
        form.show();
        form.close();
        EXPECT_EQ(offered, c.expectedDefault) << c.what;
        EXPECT_EQ(form.visible(), c.expectVisible) << c.what;
        EXPECT_EQ(application.terminated(), c.expectTerminated) << c.what;
    }
}

TEST_F(FormTest, RunShowsTheMainFormAndReturnsWhenItCloses) {
    TestForm& main = app.createForm<TestForm>();
    EXPECT_EQ(app.mainForm(), &main);
    TestForm& second = app.createForm<TestForm>();
    EXPECT_EQ(app.mainForm(), &main) << "only the first form is the main form";
    EXPECT_FALSE(second.visible());

    bool wasVisible = false;
    ui::Timer closer(nullptr, u"Closer", 4000, true);
    closer.onTimer = [&](platform::Component&) {
        wasVisible = main.visible();
        main.close();
    };
    app.run();
    EXPECT_TRUE(wasVisible);
    EXPECT_TRUE(app.terminated());
    EXPECT_EQ(widgetset.nowMs(), 4000u);
}

TEST_F(FormTest, AMainFormClosedWhileBeingCreatedIsNeverShown) {
    class ClosingForm : public TestForm {
    public:
        ClosingForm() {
            onCreate = [this](platform::Component&) { close(); };
            onShow = [this](platform::Component&) { shown = true; };
        }
        bool shown = false;
    };
    ClosingForm& form = app.createForm<ClosingForm>();
    app.run();
    EXPECT_FALSE(form.shown);
    EXPECT_EQ(widgetset.nowMs(), 0u);
}

TEST_F(FormTest, RunEndsByItselfAtTheRunLimit) {
    app.createForm<TestForm>();
    widgetset.runLimitMs = 3000;
    app.run();
    EXPECT_FALSE(app.terminated());
    EXPECT_EQ(widgetset.nowMs(), 3000u);
}

// A dialog with an OK button, answered by a timer that stands for the user.
class DialogForm : public TestForm {
public:
    DialogForm() : TestForm(u"TDialogForm") {
        okButton.setParent(this);
        okButton.modalResult = ModalResult::Ok;
        plainButton.setParent(this);
    }
    ui::Button okButton{this, u"OKBtn"};
    ui::Button plainButton{this, u"Button1"};
};

TEST_F(FormTest, AButtonWithAModalResultEndsTheModalForm) {
    DialogForm dialog;
    ui::Timer user(nullptr, u"User", 500, true);
    int clicks = 0;
    dialog.okButton.onClick = [&](platform::Component&) {
        ++clicks;
        EXPECT_EQ(dialog.modalResult, ModalResult::Ok) << "the form has the result before the handler runs";
    };
    user.onTimer = [&](platform::Component&) {
        user.setEnabled(false);
        EXPECT_TRUE(dialog.modal());
        EXPECT_TRUE(dialog.visible());
        dialog.plainButton.click();
        EXPECT_EQ(dialog.modalResult, ModalResult::None) << "a button without a result does not end it";
        dialog.okButton.click();
    };

    EXPECT_EQ(dialog.showModal(), ModalResult::Ok);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(dialog.modal());
    EXPECT_EQ(widgetset.nowMs(), 500u);
}

TEST_F(FormTest, ClosingAModalFormAnswersCancelUnlessOnCloseRefuses) {
    DialogForm dialog;
    int refusals = 1;
    dialog.onClose = [&](ui::Form&, CloseAction& action) {
        if (refusals-- > 0) action = CloseAction::None;
    };
    ui::Timer user(nullptr, u"User", 100, true);
    int attempts = 0;
    user.onTimer = [&](platform::Component&) {
        ++attempts;
        dialog.close();
    };
    EXPECT_EQ(dialog.showModal(), ModalResult::Cancel);
    EXPECT_EQ(attempts, 2) << "the first close was refused, the form stayed up";
    EXPECT_EQ(widgetset.nowMs(), 200u);
}

TEST_F(FormTest, AModalFormNobodyCanAnswerReturnsInsteadOfHanging) {
    DialogForm dialog;
    EXPECT_EQ(dialog.showModal(), ModalResult::None);
    EXPECT_FALSE(dialog.visible());
}

TEST_F(FormTest, AVisibleFormCannotBeMadeModal) {
    DialogForm dialog;
    dialog.show();
    EXPECT_THROW(dialog.showModal(), platform::Error);
    EXPECT_TRUE(dialog.visible());
}

TEST_F(FormTest, ButtonOutsideAModalLoopStillSetsItsFormsResult) {
    DialogForm dialog;
    ui::Panel panel(nullptr, u"Panel");
    panel.setParent(&dialog);
    ui::Button nested(nullptr, u"Nested");
    nested.modalResult = ModalResult::Yes;
    nested.setParent(&panel);
    nested.click();
    EXPECT_EQ(dialog.modalResult, ModalResult::Yes);
}

TEST_F(FormTest, ControlAtFindsTheTopmostVisibleControlAtAnyDepth) {
    TestForm form;
    form.setClientSize(240, 96);
    ui::Panel back(nullptr, u"Back"), front(nullptr, u"Front"), inner(nullptr, u"Inner"), hidden(nullptr, u"Hidden");
    back.setBounds(0, 0, 100, 50);
    front.setBounds(50, 0, 100, 50);
    inner.setBounds(10, 10, 20, 20);
    hidden.setBounds(0, 60, 240, 36);
    back.setParent(&form);
    front.setParent(&form);
    inner.setParent(&front);
    hidden.setParent(&form);
    hidden.hide();

    EXPECT_EQ(&form.controlAt(10, 10), &back);
    EXPECT_EQ(&form.controlAt(60, 5), &front) << "where they overlap, the one in front";
    EXPECT_EQ(&form.controlAt(65, 15), &inner);
    EXPECT_EQ(&form.controlAt(149, 49), &front);
    EXPECT_EQ(&form.controlAt(150, 10), &form) << "the right edge is outside";
    EXPECT_EQ(&form.controlAt(10, 70), &form) << "hidden controls are not found";
    front.sendToBack();
    EXPECT_EQ(&form.controlAt(60, 5), &back);
}

TEST_F(FormTest, CreateRunsOnCreateAndAFormWithoutABorderIsAllClientArea) {
    TestForm form;
    int created = 0;
    form.onCreate = [&](platform::Component&) { ++created; };
    form.create();
    EXPECT_EQ(created, 1);

    form.setBorderStyle(ui::BorderStyle::None);
    form.setClientSize(240, 96);
    EXPECT_EQ(form.width(), 240);
    EXPECT_EQ(form.clientWidth(), 240);
    EXPECT_EQ(form.clientHeight(), 96);
    EXPECT_FALSE(form.handleMessage(platform::wm::User, 0, 0).has_value());
}

// A widgetset whose peers refuse to change the stay-on-top state, as a real desktop may.
class RefusingWidgetset : public ui::MemoryWidgetset {
public:
    RefusingWidgetset() : MemoryWidgetset(u"Refusing.exe") {}
    std::unique_ptr<ui::ControlPeer> createPeer(ui::Control&) override { return std::make_unique<Peer>(); }

private:
    struct Peer : ui::ControlPeer {
        void update(ui::Property property) override {
            if (property == ui::Property::Appearance) throw platform::Error(u"SetWindowPos failed");
        }
        platform::WindowHandle handle() const override { return 0; }
    };
};

TEST_F(FormTest, AFailedStayOnTopSwitchLeavesTheFormAsItWas) {
    TestForm plain;
    plain.setStayOnTop(true);
    EXPECT_TRUE(plain.stayOnTop());

    RefusingWidgetset refusing;
    platform::Services services{
        &desktop, &platform.registry, &platform.shell, &platform.fileSystem, &platform.systemInfo, &refusing};
    platform::ServicesScope scope(services);
    TestForm form;
    form.show();
    EXPECT_THROW(form.setStayOnTop(true), platform::Error);
    EXPECT_FALSE(form.stayOnTop());
}

}  // namespace
}  // namespace uitest
