// The Win32 widgetset's plain wait: the thread sleeps and looks at nothing queued for it, timers, posted input or
// messages other programs send, until a message loop runs again.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "platform/win32/Win32Platform.h"
#include "tests/platform/win32/TestWindows.h"

namespace {

constexpr UINT kClick = WM_USER + 1;     // stands for input posted to the thread's queue
constexpr UINT kHandOver = WM_USER + 2;  // stands for a second start's synchronous hand-over
constexpr int kSleepMs = 300;
constexpr DWORD kHandledWithinMs = 5000;

TEST(Win32Sleep, NothingQueuedOrSentRunsWhileTheThreadSleepsAndAllOfItRunsAtTheNextLoop) {
    platform::Win32Platform win32;
    ui::Application& app = win32.widgetset.application();
    win32test::TestWindows windows;
    const HWND target = reinterpret_cast<HWND>(windows.create(u"KfSleepTarget", u"target", 0, false, 1));

    int ticks = 0;
    ui::Timer timer(nullptr, u"Timer3", 10);
    timer.onTimer = [&](platform::Component&) {
        timer.setEnabled(false);
        ++ticks;
    };
    ASSERT_TRUE(PostMessageW(target, kClick, 0, 0));
    // The other thread's send is under way before the sleep begins; it can only be handled when this thread looks
    // at its queue.
    HANDLE sending = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(sending, nullptr);
    DWORD_PTR answer = 0;
    std::thread sender([&] {
        SetEvent(sending);
        SendMessageTimeoutW(target, kHandOver, 0, 0, SMTO_NORMAL, 10 * kHandledWithinMs, &answer);
    });
    WaitForSingleObject(sending, INFINITE);

    app.sleep(kSleepMs);
    EXPECT_EQ(ticks, 0) << "a timer ticked while the thread slept";
    EXPECT_TRUE(windows.received(reinterpret_cast<platform::WindowHandle>(target)).empty())
        << "a message was handled while the thread slept";

    const auto handled = [&] {
        return ticks == 1 && windows.received(reinterpret_cast<platform::WindowHandle>(target)).size() == 2;
    };
    EXPECT_TRUE(app.processMessagesUntil(handled, kHandledWithinMs));
    sender.join();
    CloseHandle(sending);
    EXPECT_EQ(answer, 1u) << "the hand-over was answered once the loop ran";
    std::vector<platform::MessageId> messages;
    for (const auto& message : windows.received(reinterpret_cast<platform::WindowHandle>(target)))
        messages.push_back(message.message);
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<platform::MessageId>{kClick, kHandOver}));
}

}  // namespace
