// The application object: its first title, visual styles, and the order in which it and the widgetset let go
// of forms, timers and windows.
#include <memory>

#include "platform/ui/Timer.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

struct TitleCase {
    const char16_t* programFile;
    const char16_t* title;
};

TEST(ApplicationTitle, ComesFromTheProgramFileAsThePlatformMakesIt) {
    const TitleCase cases[] = {
        {u"C:\\Program Files\\Kalvex Floater\\KalvexFloater.exe", u"Kalvexfloater"},
        {u"KALVEXFLOATER.EXE", u"Kalvexfloater"},
        {u"kalvex.exe", u"kalvex"},                 // the first character stays as stored
        {u"C:\\Suite\\Tool.v2.exe", u"Tool"},       // cut at the first full stop
        {u"/home/user/ÅSA-TOOL", u"Åsa-tool"},      // no extension; letters beyond ASCII too
        {u"C:\\Dir.With.Dots\\Prog.exe", u"Prog"},  // only the file name counts
        {u"X.exe", u"X"},
    };
    for (const TitleCase& c : cases) {
        ui::Application application(c.programFile);
        EXPECT_EQ(application.title(), c.title) << platform::toUtf8(c.programFile);
    }
}

class ApplicationTest : public UiTest {};

TEST_F(ApplicationTest, TheMemoryPlatformsProgramGivesTheTitle) {
    EXPECT_EQ(app.title(), u"Testprogram");
}

TEST_F(ApplicationTest, StylesAreChosenByNameAndUnknownNamesChangeNothing) {
    ASSERT_FALSE(ui::Application::styleNames().empty());
    EXPECT_EQ(ui::Application::styleNames().front(), u"Windows");
    EXPECT_EQ(app.styleName(), u"Windows");

    EXPECT_TRUE(app.setStyle(u"Carbon"));
    EXPECT_EQ(app.styleName(), u"Carbon");
    EXPECT_FALSE(app.setStyle(u"No Such Style"));
    EXPECT_FALSE(app.setStyle(u""));
    EXPECT_EQ(app.styleName(), u"Carbon");
    // A name in other letter case finds the style, which keeps its own spelling.
    EXPECT_TRUE(app.setStyle(u"windows"));
    EXPECT_EQ(app.styleName(), u"Windows");
}

class TimedForm : public TestForm {
public:
    ui::Timer Timer3{this, u"Timer3", 1000, true};
};

TEST_F(ApplicationTest, AWidgetsetLetsGoOfItsFormsTimersAndWindowsFirst) {
    // A widgetset of its own on this test's desktop, so that the desktop outlives it.
    auto own = std::make_unique<ui::MemoryWidgetset>(u"Other.exe");
    platform::ServicesScope scope(platform::Services{&desktop, &platform.registry, &platform.shell,
                                                     &platform.fileSystem, &platform.systemInfo, own.get()});
    TimedForm& form = own->application().createForm<TimedForm>();
    form.show();
    const platform::WindowHandle formWindow = form.windowHandle();
    const platform::WindowHandle applicationWindow = own->applicationWindow();
    ASSERT_TRUE(desktop.isWindow(formWindow));
    EXPECT_EQ(own->runningTimers(), 1u);

    own.reset();  // under the sanitizers, a timer or peer that reached the widgetset late would be caught
    EXPECT_FALSE(desktop.isWindow(formWindow));
    EXPECT_FALSE(desktop.isWindow(applicationWindow));
}

TEST(ApplicationLifetime, ATimerThatOutlivesItsWidgetsetForgetsIt) {
    std::unique_ptr<ui::Timer> timer;
    {
        platform::MemoryPlatform first;
        timer = std::make_unique<ui::Timer>(nullptr, u"Timer", 1000, true);
        EXPECT_EQ(first.widgetset.runningTimers(), 1u);
    }
    platform::MemoryPlatform second;
    timer->setInterval(500);  // stops nothing on the widgetset that is gone, starts on the installed one
    EXPECT_EQ(second.widgetset.runningTimers(), 1u);
    timer.reset();
    EXPECT_EQ(second.widgetset.runningTimers(), 0u);
}

}  // namespace
}  // namespace uitest
