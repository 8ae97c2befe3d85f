// The floater seen from outside under Wine: its window and components, its settings in the registry, a second
// start handing its argument over, and the position kept from one run to the next.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/FloaterE2eFixture.h"

namespace e2e {
namespace {

class FloaterShellTest : public FloaterE2eTest {};

TEST_F(FloaterShellTest, FloaterWindowAppearsWithItsComponentsAndWritesItsSettings) {
    keepVisible();
    Process floater(floaterExe(), L"", folder);
    HWND window = waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, floater.id());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(window) != FALSE; }, 5000));

    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 240);
    EXPECT_EQ(client.bottom - client.top, 96);
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(windowText(window), L"KalvexFloaterFrm");

    const auto texts = childTexts(window);
    for (const wchar_t* expected :
         {L"Gå till Tessel32", L"-", L"X", L"Aktuell patient:", L"(ingen)", L"Registreringar", L"Brev", L"Dag S",
          L"Dag K", L"Bilder", L"Patienten finns ej i Tessel32", L"Aktiv post:"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << "missing: " << expected;
    }
    HWND label = childWithText(window, L"(ingen)");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(className(label), L"TLabel");

    EXPECT_NE(waitForWindow(L"TApplication", L"Mervanta Kalvex-koppling", 5000, floater.id()), nullptr);

    EXPECT_EQ(readString(HKEY_CURRENT_USER, floaterKey(), L"TesselStartParameters"), std::wstring());
    EXPECT_EQ(readString(HKEY_CURRENT_USER, settingsKey(folder, L"KlientSettings"), L"Style"), L"Windows");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, settingsKey(folder, L"KlientSettings"), L"Style"), L"Windows");

    closeFloater(window);
    EXPECT_EQ(floater.waitForExit(10000), std::optional<DWORD>(0));
}

TEST_F(FloaterShellTest, ByDefaultTheFloaterHidesIntoTheNotificationAreaASecondAfterShowing) {
    Process floater(floaterExe(), L"", folder);
    HWND window = waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, floater.id());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(window) == FALSE; }, 10000));
    closeFloater(window);
    EXPECT_EQ(floater.waitForExit(10000), std::optional<DWORD>(0));
}

TEST_F(FloaterShellTest, ASecondStartHandsItsArgumentToTheRunningFloaterAndEnds) {
    keepVisible();
    Process first(floaterExe(), L"", folder);
    HWND window = waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, first.id());
    ASSERT_NE(window, nullptr);

    Process second(floaterExe(), L"19121212-1212", folder);
    EXPECT_EQ(second.waitForExit(kStartTimeoutMs), std::optional<DWORD>(0));
    EXPECT_EQ(topLevelWindowsOfClass(L"TKalvexFloaterFrm").size(), 1u);

    closeFloater(window);
    EXPECT_EQ(first.waitForExit(10000), std::optional<DWORD>(0));
}

TEST_F(FloaterShellTest, TheHandedOverTextArrivesAsAGlobalAtomInSetActivePersonnr) {
    // A running floater as another floater finds it: its application window and its floater window, ours here,
    // so that the message and the atom's text can be seen arriving.
    RecordingWindow application(L"TApplication", L"Kalvexfloater");
    RecordingWindow floaterWindow(L"TKalvexFloaterFrm", L"KalvexFloaterFrm");
    const UINT setActivePersonnr = RegisterWindowMessageW(L"SET_ACTIVE_PERSONNR");

    Process second(floaterExe(), L"19121212-1212", folder);
    EXPECT_EQ(second.waitForExit(kStartTimeoutMs), std::optional<DWORD>(0));
    pumpMessages(100);

    ASSERT_EQ(floaterWindow.received().size(), 1u);
    const auto& message = floaterWindow.received().front();
    EXPECT_EQ(message.message, setActivePersonnr);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(message.atomName, L"19121212-1212");
    // The atom lived only for the call.
    EXPECT_EQ(GlobalFindAtomW(L"19121212-1212"), 0);
    // No floater of its own was opened.
    EXPECT_EQ(topLevelWindowsOfClass(L"TKalvexFloaterFrm", second.id()).size(), 0u);
}

TEST_F(FloaterShellTest, ASecondStartWithoutArgumentsSendsLParamZero) {
    RecordingWindow application(L"TApplication", L"Kalvexfloater");
    RecordingWindow floaterWindow(L"TKalvexFloaterFrm", L"KalvexFloaterFrm");

    Process second(floaterExe(), L"", folder);
    EXPECT_EQ(second.waitForExit(kStartTimeoutMs), std::optional<DWORD>(0));
    pumpMessages(100);
    ASSERT_EQ(floaterWindow.received().size(), 1u);
    EXPECT_EQ(floaterWindow.received().front().lParam, 0);
}

TEST_F(FloaterShellTest, PositionIsSavedOnCloseAndRestoredAtTheNextStart) {
    keepVisible();
    {
        Process floater(floaterExe(), L"", folder);
        HWND window = waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, floater.id());
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pumpMessages(300);
        closeFloater(window);
        ASSERT_EQ(floater.waitForExit(10000), std::optional<DWORD>(0));
    }
    EXPECT_EQ(readString(HKEY_CURRENT_USER, floaterKey(), L"Formleft"), L"123");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, floaterKey(), L"Formtop"), L"77");

    Process again(floaterExe(), L"", folder);
    HWND window = waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, again.id());
    ASSERT_NE(window, nullptr);
    RECT bounds{};
    EXPECT_TRUE(waitUntil(
        [&] {
            GetWindowRect(window, &bounds);
            return bounds.left == 123 && bounds.top == 77;
        },
        5000))
        << "at " << bounds.left << "," << bounds.top;
    closeFloater(window);
    EXPECT_EQ(again.waitForExit(10000), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
