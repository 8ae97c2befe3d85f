// The headless peers on the simulated desktop: the windows another program would see of ours, kept up to
// date, and messages to a form's window reaching the form.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using platform::UString;
using platform::WindowHandle;

// A form that answers one registered message, as the floater answers another floater.
class MessageForm : public ui::Form {
public:
    explicit MessageForm(platform::MessageId answered)
        : Form(nullptr, u"Floater", u"TKalvexFloaterFrm"), answered_(answered) {
        setCaption(u"KalvexFloaterFrm");
        Panel7.setParent(this);
        BitBtn1.setCaption(u"Gå till Tessel32");
        BitBtn1.setParent(&Panel7);
        Panel8.setParent(this);
        Label2.setCaption(u"(ingen)");
        Label2.setParent(&Panel8);
    }

    std::optional<platform::LResult> handleMessage(platform::MessageId message, platform::WParam wParam,
                                                   platform::LParam lParam) override {
        if (message != answered_) return std::nullopt;
        received.push_back({wParam, lParam});
        return 42;
    }

    ui::Panel Panel7{this, u"Panel7"};
    ui::BitBtn BitBtn1{this, u"BitBtn1"};
    ui::Panel Panel8{this, u"Panel8"};
    ui::Label Label2{this, u"Label2"};
    std::vector<std::pair<platform::WParam, platform::LParam>> received;

private:
    platform::MessageId answered_;
};

class HeadlessDesktopTest : public UiTest {
protected:
    UString classOf(WindowHandle window) {
        UString text;
        desktop.getClassName(window, text, 256);
        return text;
    }
    UString textOf(WindowHandle window) {
        UString text;
        desktop.getWindowText(window, text, 256);
        return text;
    }
    std::vector<WindowHandle> childWindows(WindowHandle parent) {
        std::vector<WindowHandle> windows;
        desktop.enumChildWindows(parent, [&](WindowHandle w) {
            windows.push_back(w);
            return true;
        });
        return windows;
    }

    platform::MessageId personMessage = desktop.registerWindowMessage(u"SET_ACTIVE_PERSONNR");
};

TEST_F(HeadlessDesktopTest, AShownFormIsATopLevelWindowWithItsControlsAsChildWindows) {
    app.setTitle(u"Mervanta Kalvex-koppling");
    MessageForm form(personMessage);
    EXPECT_EQ(desktop.findWindow(u"TKalvexFloaterFrm", std::nullopt), 0u) << "no window before the first need";

    form.show();
    const WindowHandle window = desktop.findWindow(u"TKalvexFloaterFrm", std::nullopt);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(window, form.windowHandle());
    EXPECT_EQ(textOf(window), u"KalvexFloaterFrm");
    EXPECT_TRUE(desktop.isWindowVisible(window));

    std::vector<std::pair<UString, UString>> children;
    for (WindowHandle child : childWindows(window)) children.emplace_back(classOf(child), textOf(child));
    // Each window before its own children; siblings in the order the desktop enumerates them.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(form.BitBtn1.windowHandle(), childWindows(form.Panel7.windowHandle()).at(0));
    EXPECT_EQ(classOf(form.BitBtn1.windowHandle()), u"TBitBtn");
    EXPECT_EQ(textOf(form.BitBtn1.windowHandle()), u"Gå till Tessel32");
    EXPECT_EQ(classOf(form.Label2.windowHandle()), u"TLabel");
    EXPECT_EQ(textOf(form.Label2.windowHandle()), u"(ingen)");
    EXPECT_EQ(classOf(form.Panel8.windowHandle()), u"TPanel");

    // The application's window came first, with the title of that moment.
    const WindowHandle application = desktop.findWindow(u"TApplication", u"Mervanta Kalvex-koppling");
    ASSERT_NE(application, 0u);
    EXPECT_EQ(application, widgetset.applicationWindow());
}

TEST_F(HeadlessDesktopTest, TheWindowsFollowCaptionsVisibilityAndTitle) {
    MessageForm form(personMessage);
    form.show();
    form.Label2.setCaption(u"Anna Andersson");
    EXPECT_EQ(textOf(form.Label2.windowHandle()), u"Anna Andersson");
    form.setCaption(u"Renamed");
    EXPECT_EQ(textOf(form.windowHandle()), u"Renamed");

    form.Panel8.hide();
    EXPECT_FALSE(desktop.isWindowVisible(form.Panel8.windowHandle()));
    EXPECT_FALSE(desktop.isWindowVisible(form.Label2.windowHandle())) << "inside a hidden parent";
    form.Panel8.show();
    EXPECT_TRUE(desktop.isWindowVisible(form.Label2.windowHandle()));

    app.setTitle(u"New title");
    EXPECT_EQ(textOf(widgetset.applicationWindow()), u"New title");

    form.hide();
    EXPECT_FALSE(desktop.isWindowVisible(form.windowHandle()));
    EXPECT_FALSE(desktop.isWindowVisible(widgetset.applicationWindow())) << "no form shown, no taskbar button";
}

TEST_F(HeadlessDesktopTest, TheApplicationWindowBearsTheProgramsNameUntilRetitled) {
    // Another copy of the program looks for this window by class and this title.
    TestForm form;
    form.show();
    EXPECT_NE(desktop.findWindow(u"TApplication", u"Testprogram"), 0u);
}

TEST_F(HeadlessDesktopTest, MessagesToTheFormsWindowReachTheForm) {
    MessageForm form(personMessage);
    form.show();
    EXPECT_EQ(desktop.sendMessage(form.windowHandle(), personMessage, 0, 0xC123), 42);
    EXPECT_EQ(desktop.sendMessage(form.windowHandle(), platform::wm::User + 7, 1, 2), 0)
        << "what the form does not handle answers 0";
    ASSERT_EQ(form.received.size(), 1u);
    EXPECT_EQ(form.received[0].second, 0xC123);
}

TEST_F(HeadlessDesktopTest, WindowsGoWithTheirControls) {
    WindowHandle formWindow = 0, labelWindow = 0;
    {
        MessageForm form(personMessage);
        form.show();
        formWindow = form.windowHandle();
        labelWindow = form.Label2.windowHandle();
        {
            ui::Label extra(nullptr, u"Extra");
            extra.setParent(&form.Panel8);
            ASSERT_NE(extra.windowHandle(), 0u);
            EXPECT_EQ(childWindows(form.Panel8.windowHandle()).size(), 2u);
        }
        EXPECT_EQ(childWindows(form.Panel8.windowHandle()).size(), 1u);
    }
    EXPECT_FALSE(desktop.isWindow(formWindow));
    EXPECT_FALSE(desktop.isWindow(labelWindow));
}

TEST_F(HeadlessDesktopTest, ReorderedSiblingsAreRestackedOnTheDesktop) {
    MessageForm form(personMessage);
    form.show();
    const WindowHandle top = form.Panel7.windowHandle();
    const WindowHandle patient = form.Panel8.windowHandle();
    // The desktop lists siblings topmost first; the patient bar, created last, is on top.
    auto order = [&] {
        std::vector<WindowHandle> siblings;
        for (WindowHandle w : childWindows(form.windowHandle())) {
            if (w == top || w == patient) siblings.push_back(w);
        }
        return siblings;
    };
    EXPECT_EQ(order(), (std::vector<WindowHandle>{patient, top}));
    form.Panel7.bringToFront();
    EXPECT_EQ(order(), (std::vector<WindowHandle>{top, patient}));
    form.Panel7.sendToBack();
    EXPECT_EQ(order(), (std::vector<WindowHandle>{patient, top}));
}

TEST_F(HeadlessDesktopTest, AMovedControlsWindowMovesToTheNewParent) {
    MessageForm form(personMessage);
    form.show();
    form.Label2.setParent(&form.Panel7);
    const auto panel7Children = childWindows(form.Panel7.windowHandle());
    EXPECT_NE(std::find(panel7Children.begin(), panel7Children.end(), form.Label2.windowHandle()),
              panel7Children.end());
    EXPECT_TRUE(childWindows(form.Panel8.windowHandle()).empty());
}

}  // namespace
}  // namespace uitest
