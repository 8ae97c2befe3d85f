#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "tests/toolbox/ProgressLinkFixture.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/PowerHandling.h"

namespace {

using toolbox::MervantaToolsForm;

class MervantaToolsFormTest : public toolbox::testing::ProgressLinkFixture {};

class SomeForm : public ui::Form {
public:
    SomeForm() : ui::Form(nullptr, u"SomeForm", u"TSomeForm") {}
};

TEST_F(MervantaToolsFormTest, TheHiddenFormHasItsWindowForTheWholeRunOfTheToolbox) {
    toolbox::TfrmMervantaTools* tools = MervantaToolsForm();
    ASSERT_EQ(tools, &toolbox->form());
    const platform::WindowHandle window = memory.desktop.findWindow(u"TfrmMervantaTools", u"MV Tools");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(window, tools->windowHandle());
    EXPECT_FALSE(memory.desktop.isWindowVisible(window));
    EXPECT_EQ(tools->StartProgressAppTimer.interval(), 2000);
    EXPECT_FALSE(tools->StartProgressAppTimer.enabled());
    EXPECT_EQ(tools->HideProgressAppTimer.interval(), 250);
    EXPECT_FALSE(tools->HideProgressAppTimer.enabled());

    toolbox.reset();
    EXPECT_EQ(MervantaToolsForm(), nullptr);
    EXPECT_FALSE(memory.desktop.isWindow(window));
}

TEST_F(MervantaToolsFormTest, TheHiddenFormNeverBecomesTheMainForm) {
    EXPECT_EQ(ui::application().mainForm(), nullptr);
    EXPECT_TRUE(ui::application().forms().empty());
    SomeForm& main = ui::application().createForm<SomeForm>();
    EXPECT_EQ(ui::application().mainForm(), &main);
    // Closing the hidden form must not end the program, as closing the main form does.
    toolbox->form().close();
    EXPECT_FALSE(ui::application().terminated());
}

TEST_F(MervantaToolsFormTest, TheStartTimerFiresOnceAndSwitchesItselfOff) {
    ui::Timer& timer = toolbox->form().StartProgressAppTimer;
    int ticks = 0;
    auto switchOff = timer.onTimer;
    timer.onTimer = [&](platform::Component& sender) {
        ++ticks;
        switchOff(sender);
    };
    timer.setEnabled(true);
    memory.widgetset.advance(10'000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(memory.widgetset.runningTimers(), 0u);
}

// The system sends its power broadcasts to every top-level window; the hidden form's is the one that handles them.
TEST_F(MervantaToolsFormTest, APowerBroadcastToTheHiddenWindowReachesThePowerHandling) {
    const platform::WindowHandle window = memory.desktop.findWindow(u"TfrmMervantaTools", std::nullopt);
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(memory.desktop.sendMessage(window, platform::wm::PowerBroadcast, toolbox::PBT_APMRESUMESUSPEND, 0), 1);
    ASSERT_EQ(memory.widgetset.dialogs().size(), 1u);
    EXPECT_TRUE(memory.widgetset.dialogs().front().text.starts_with(u"Programmet har återanslutit 0 anslutningar"));
}

// Every box first tells the progress application to step back, so that no progress window covers it.
TEST_F(MervantaToolsFormTest, EveryMessageBoxFirstTellsTheProgressApplicationToStepBack) {
    openProgressWindow();
    std::size_t boxesOnScreen = 99;
    whileHandling = [&](const std::string&) { boxesOnScreen = memory.widgetset.dialogs().size(); };
    const struct {
        const char* name;
        ui::ModalResult answer;
        std::function<void()> show;
    } boxes[] = {
        {"MVShowInfo", ui::ModalResult::Ok, [] { toolbox::MVShowInfo(u"Information"); }},
        {"MVShowError", ui::ModalResult::Ok, [] { toolbox::MVShowError(u"Fel"); }},
        {"MVAskYesNo", ui::ModalResult::No, [] { toolbox::MVAskYesNo(u"Fråga?"); }},
    };
    for (const auto& box : boxes) {
        received.clear();
        const std::size_t before = memory.widgetset.dialogs().size();
        memory.widgetset.answerNextDialog(box.answer);
        box.show();
        EXPECT_EQ(received, std::vector<std::string>{"MV_INACTIVATE_PROGRESSAPP " + wParamOfApplicationWindow()})
            << box.name;
        EXPECT_EQ(boxesOnScreen, before) << box.name << ": the progress window was told after the box was shown";
        EXPECT_EQ(memory.widgetset.dialogs().size(), before + 1) << box.name;
    }
}

TEST_F(MervantaToolsFormTest, AfterTheToolboxHasEndedBoxesNoLongerTalkToTheProgressApplication) {
    openProgressWindow();
    toolbox.reset();
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    toolbox::MVShowInfo(u"Information");
    EXPECT_TRUE(received.empty());
}

}  // namespace
