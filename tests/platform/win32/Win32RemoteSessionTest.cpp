// What the real system answers about the session and the computer: under Wine a local session, no Citrix library,
// and Terminal Services' library present.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Error.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Services.h"

namespace {

using platform::UString;

TEST(Win32RemoteSession, ProcessDoesNotRunInARemoteSession) {
    EXPECT_FALSE(platform::Win32SystemInfo().isRemoteSession());
}

TEST(Win32RemoteSession, ComputerNameIsTheSystemsNameOfAtMostFifteenCharacters) {
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(buffer, &length));

    const UString name = platform::Win32SystemInfo().computerName();

    EXPECT_EQ(platform::toUtf8(name), platform::toUtf8(platform::win32::fromWide(buffer, length)));
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
}

TEST(Win32RemoteSession, MissingCitrixLibraryRaisesTheLoadErrorOnEveryCall) {
    platform::Win32SystemInfo system;
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        try {
            system.citrixClientName();
            ADD_FAILURE() << "the Citrix query answered without its library";
        } catch (const platform::Error& error) {
            EXPECT_EQ(platform::toUtf8(error.message()), "An error occurred while trying to load WFAPI.dll!");
        }
    }
    EXPECT_EQ(GetModuleHandleW(L"wfapi.dll"), nullptr);
}

TEST(Win32RemoteSession, TerminalServicesQueryRunsWithoutRaising) {
    platform::Win32SystemInfo system;
    // Whatever Wine answers for the client name, the library loads and the query returns.
    EXPECT_NO_THROW(system.terminalServicesClientName());
    EXPECT_NE(GetModuleHandleW(L"wtsapi32.dll"), nullptr);
}

}  // namespace
