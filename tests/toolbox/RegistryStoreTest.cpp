#include <gtest/gtest.h>

#include <optional>

#include "platform/memory/MemoryPlatform.h"
#include "tests/toolbox/ScriptedRegistry.h"
#include "toolbox/RegistryStore.h"

namespace {

using platform::RegistryRoot;
using platform::UString;
using namespace toolbox;

const UString kInstalledFolder = u"C:\\Program Files\\Kalvex Floater\\";
const UString kFloaterKey = u"SOFTWARE\\Mervanta\\C_Program_Files_Kalvex_Floater\\KalvexFloater";
const UString kErrorRecordKey = u"SOFTWARE\\Mervanta\\ERROR_WRITING_TO_LOCAL_MACHINE";

// A program started from its installation folder, with an empty registry and no error seen yet.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgramKeyForTests();
        LastRegistryError().clear();
        startFrom(kInstalledFolder);
    }
    void TearDown() override {
        EXPECT_EQ(memory.registry.openKeyCount(), 0) << "the store left a registry key open";
        resetProgramKeyForTests();
        LastRegistryError().clear();
    }

    void startFrom(const UString& folder) {
        memory.fileSystem.current = folder;
        MVInitProgramKey();
    }
    std::optional<UString> stored(RegistryRoot root, const UString& path, const UString& name) const {
        return memory.registry.stringValue(root, path, name);
    }
    // A value put there by someone else (an installer, another program), bypassing the store's own limits.
    void putForeign(RegistryRoot root, const UString& path, const UString& name, const UString& value) {
        platform::RegistryKey key = 0;
        ASSERT_EQ(memory.registry.createKey(root, path, false, key), platform::win32error::Success);
        ASSERT_EQ(memory.registry.setStringValue(key, name, value), platform::win32error::Success);
        memory.registry.closeKey(key);
    }
    UString accessDeniedText() { return memory.systemInfo.systemErrorMessage(platform::win32error::AccessDenied); }

    platform::MemoryPlatform memory;
};

TEST_F(RegistryStoreTest, ProgramKeyComesFromTheStartFolder) {
    struct Case {
        UString folder;
        UString key;
    };
    const Case cases[] = {
        {u"C:\\Program Files\\Kalvex Floater\\", u"C_Program_Files_Kalvex_Floater\\"},
        {u"C:\\", u"C\\"},
        {u"\\\\srv\\share\\app\\", u"__srv_share_app\\"},
        // A native folder keeps its own separators; only the trailing one goes.
        {u"/opt/kalvex floater/", u"/opt/kalvex_floater\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.folder));
        startFrom(c.folder);
        EXPECT_EQ(programKey(), c.key);
        MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1");
        const UString path = u"SOFTWARE\\Mervanta\\" + c.key + u"KalvexFloater";
        EXPECT_EQ(stored(RegistryRoot::CurrentUser, path, u"StayOnTop"), u"-1");
        EXPECT_EQ(stored(RegistryRoot::LocalMachine, path, u"StayOnTop"), u"-1");
    }
}

TEST_F(RegistryStoreTest, SettingTouchedBeforeTheProgramKeySitsDirectlyUnderMervanta) {
    resetProgramKeyForTests();
    EXPECT_EQ(programKey(), u"");
    MVWriteToRegistry(u"KalvexFloater", u"Formleft", u"120");
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, u"SOFTWARE\\Mervanta\\KalvexFloater", u"Formleft"), u"120");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"Formleft"), u"120");
}

TEST_F(RegistryStoreTest, TwoProgramFoldersKeepSeparateSettings) {
    MVWriteToRegistry(u"KalvexFloater", u"Formtop", u"10");
    startFrom(u"D:\\Test\\Kalvex Floater\\");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"Formtop"), u"ERROR");
    MVWriteToRegistry(u"KalvexFloater", u"Formtop", u"20");

    startFrom(kInstalledFolder);
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"Formtop"), u"10");
    startFrom(u"D:\\Test\\Kalvex Floater\\");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"Formtop"), u"20");
}

TEST_F(RegistryStoreTest, WriteStoresTextUnderBothRootsAndReadsItBack) {
    MVWriteToRegistry(u"KalvexFloater", u"KalvexWindowTitle", u"Kalvex Dental – journal");
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kFloaterKey, u"KalvexWindowTitle"), u"Kalvex Dental – journal");
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"KalvexWindowTitle"), u"Kalvex Dental – journal");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"KalvexWindowTitle"), u"Kalvex Dental – journal");
    EXPECT_FALSE(memory.registry.keyExists(RegistryRoot::CurrentUser, kErrorRecordKey));
    EXPECT_EQ(LastRegistryError(), u"");
}

TEST_F(RegistryStoreTest, EmptyValueNameIsTheKeysDefaultValue) {
    MVWriteToRegistry(u"KalvexFloater", u"", u"standard");
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kFloaterKey, u""), u"standard");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u""), u"standard");
}

// Which copy a read returns: the user's when it holds more than blanks and control characters, else the
// machine's on the same condition, else the default. A value found comes back exactly as stored.
TEST_F(RegistryStoreTest, ReadPrefersAPresentUserValueThenMachineValueThenDefault) {
    struct Case {
        const char* what;
        std::optional<UString> user;
        std::optional<UString> machine;
        UString expected;  // "ERROR" stands for the default
    };
    const Case cases[] = {
        {"machine value only", std::nullopt, u"-1", u"-1"},
        {"user value shadows machine value", u"0", u"-1", u"0"},
        {"blank user value falls back", u"   ", u"-1", u"-1"},
        {"control characters count as blank", u"\t\r\n ", u"-1", u"-1"},
        {"empty user value falls back", u"", u"-1", u"-1"},
        {"blank user value, no machine value", u"  ", std::nullopt, u"ERROR"},
        {"machine value of blanks only", std::nullopt, u"    ", u"ERROR"},
        {"both blank", u" ", u"\t", u"ERROR"},
        {"neither stored", std::nullopt, std::nullopt, u"ERROR"},
        {"leading blanks kept", u"  12", u"-1", u"  12"},
        {"trailing blanks and line break kept", u"12 \r\n", std::nullopt, u"12 \r\n"},
        {"leading blanks kept from the machine", std::nullopt, u"  7", u"  7"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UString name = u"Value" + platform::intToText(++n);
        if (c.user) {
            ASSERT_TRUE(WriteRegistryString(RegistryRoot::CurrentUser, kFloaterKey, name, *c.user));
        }
        if (c.machine) {
            ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, kFloaterKey, name, *c.machine));
        }
        EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", name), c.expected);
        const UString withDefault = c.expected == u"ERROR" ? u"default" : c.expected;
        EXPECT_EQ(MVReadFromRegistryDef(u"KalvexFloater", name, u"default"), withDefault);
    }
}

TEST_F(RegistryStoreTest, UserWithoutMachineRightsGetsTheMachineDefaultUntilWritingTheirOwn) {
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, kFloaterKey, u"StartMinimized", u"-1"));
    memory.registry.refuseWrites(RegistryRoot::LocalMachine);
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"StartMinimized"), u"-1");

    MVWriteToRegistry(u"KalvexFloater", u"StartMinimized", u"0");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"StartMinimized"), u"0");
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"StartMinimized"), u"-1");

    // Writing empty text gives the user the machine-wide value back.
    MVWriteToRegistry(u"KalvexFloater", u"StartMinimized", u"");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"StartMinimized"), u"-1");
}

TEST_F(RegistryStoreTest, EmptyTextWrittenWithMachineRightsMakesReadsFallToTheDefault) {
    MVWriteToRegistry(u"KalvexFloater", u"Formleft", u"300");
    MVWriteToRegistry(u"KalvexFloater", u"Formleft", u"");
    EXPECT_EQ(MVReadFromRegistryDef(u"KalvexFloater", u"Formleft", u"100"), u"100");
}

TEST_F(RegistryStoreTest, RefusedMachineWriteKeepsTheUserValueAndRecordsWhy) {
    memory.registry.refuseWrites(RegistryRoot::LocalMachine);
    MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1");

    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kFloaterKey, u"StayOnTop"), u"-1");
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop"), std::nullopt);
    ASSERT_NE(accessDeniedText(), u"");
    EXPECT_EQ(LastRegistryError(), accessDeniedText());
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kErrorRecordKey, u"ErrorMsg"), accessDeniedText());
}

TEST_F(RegistryStoreTest, NothingIsRecordedWhenBothWritesFail) {
    memory.registry.refuseWrites(RegistryRoot::CurrentUser);
    memory.registry.refuseWrites(RegistryRoot::LocalMachine);
    MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1");

    EXPECT_FALSE(memory.registry.keyExists(RegistryRoot::CurrentUser, kErrorRecordKey));
    EXPECT_EQ(LastRegistryError(), accessDeniedText());
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"StayOnTop"), u"ERROR");
}

TEST_F(RegistryStoreTest, LastErrorOutlivesLaterSuccessfulWrites) {
    memory.registry.refuseWrites(RegistryRoot::LocalMachine);
    MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1");
    memory.registry.refuseWrites(RegistryRoot::LocalMachine, false);
    MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"0");
    EXPECT_EQ(LastRegistryError(), accessDeniedText());
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop"), u"0");
}

TEST_F(RegistryStoreTest, ValuesUpToTheBufferLimitRoundTripAndLongerOnesDoNot) {
    const UString longest(1024, u'x');
    MVWriteToRegistry(u"KalvexFloater", u"KalvexWindowTitles1", longest);
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"KalvexWindowTitles1"), longest);

    // A value another program stored beyond the buffer does not fit it and reads as absent.
    putForeign(RegistryRoot::CurrentUser, kFloaterKey, u"TooLong", UString(1025, u'y'));
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"TooLong"), u"ERROR");
    putForeign(RegistryRoot::LocalMachine, kFloaterKey, u"TooLong", u"machine");
    EXPECT_EQ(MVReadFromRegistry(u"KalvexFloater", u"TooLong"), u"machine");
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, kFloaterKey, u"TooLong", 0), u"");
}

TEST_F(RegistryStoreTest, WritesAreCutToTheBufferLimit) {
    // The store's buffers hold 1024 characters up to the first null; what lies beyond is never stored.
    MVWriteToRegistry(u"KalvexFloater", u"Long", UString(1024, u'a') + u"bbbb");
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kFloaterKey, u"Long"), UString(1024, u'a'));
    MVWriteToRegistry(u"KalvexFloater", u"Nul", UString(u"före\0efter", 10));
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kFloaterKey, u"Nul"), u"före");
}

TEST_F(RegistryStoreTest, ReadingAMissingKeyGivesEmptyText) {
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, u"SOFTWARE\\Mervanta\\Nowhere", u"X", 0), u"");
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, u"SOFTWARE\\Mervanta\\Nowhere", u"X", 0), u"");
}

// What the store asks of the registry, seen through a registry that can refuse a creation.
class RegistryStoreRequestTest : public RegistryStoreTest {
protected:
    toolbox_test::ScriptedRegistry scripted{memory.registry};
    platform::ServicesScope scope{platform::Services{&memory.desktop, &scripted, &memory.shell, &memory.fileSystem,
                                                     &memory.systemInfo, &memory.widgetset}};
};

TEST_F(RegistryStoreRequestTest, OnlyTheMachineWideKeyIsSharedWithAllUsers) {
    MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1");
    ASSERT_EQ(scripted.creations.size(), 2u);
    EXPECT_EQ(scripted.creations[0].root, RegistryRoot::CurrentUser);
    EXPECT_FALSE(scripted.creations[0].sharedWithAllUsers);
    EXPECT_EQ(scripted.creations[1].root, RegistryRoot::LocalMachine);
    EXPECT_TRUE(scripted.creations[1].sharedWithAllUsers);
    EXPECT_EQ(scripted.creations[1].path, kFloaterKey);
}

TEST_F(RegistryStoreRequestTest, FailedCreationIsRetriedOnceWithoutSecurityAttributes) {
    scripted.failingCreations[RegistryRoot::LocalMachine] = {platform::win32error::AccessDenied};
    EXPECT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop", u"-1"));
    ASSERT_EQ(scripted.creations.size(), 2u);
    EXPECT_TRUE(scripted.creations[0].sharedWithAllUsers);
    EXPECT_FALSE(scripted.creations[1].sharedWithAllUsers);
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop"), u"-1");
    // The first failure is remembered even though the retry succeeded.
    EXPECT_EQ(LastRegistryError(), accessDeniedText());

    scripted.creations.clear();
    scripted.failingCreations[RegistryRoot::LocalMachine] = {platform::win32error::AccessDenied,
                                                             platform::win32error::AccessDenied};
    EXPECT_FALSE(WriteRegistryString(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop", u"0"));
    EXPECT_EQ(scripted.creations.size(), 2u);
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop"), u"-1");
}

TEST_F(RegistryStoreRequestTest, MachineWriteThatSucceedsOnRetryLeavesNoErrorRecord) {
    scripted.failingCreations[RegistryRoot::LocalMachine] = {platform::win32error::AccessDenied};
    MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1");
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kFloaterKey, u"StayOnTop"), u"-1");
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop"), u"-1");
    EXPECT_FALSE(memory.registry.keyExists(RegistryRoot::CurrentUser, kErrorRecordKey));
}

TEST_F(RegistryStoreRequestTest, NoErrorRecordWhenTheUserWriteFailedToo) {
    // The user's setting key is refused (first try and retry) while the error record's key would still be
    // writable: the record is left alone all the same.
    scripted.failingCreations[RegistryRoot::CurrentUser] = {platform::win32error::AccessDenied,
                                                            platform::win32error::AccessDenied};
    memory.registry.refuseWrites(RegistryRoot::LocalMachine);
    MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1");
    EXPECT_FALSE(memory.registry.keyExists(RegistryRoot::CurrentUser, kErrorRecordKey));
    EXPECT_EQ(LastRegistryError(), accessDeniedText());
}

TEST_F(RegistryStoreRequestTest, FailingSecurityDescriptorReachesTheCallerAfterTheUserCopyIsWritten) {
    scripted.descriptorFails = true;
    EXPECT_THROW(MVWriteToRegistry(u"KalvexFloater", u"StayOnTop", u"-1"), platform::Error);
    EXPECT_EQ(stored(RegistryRoot::CurrentUser, kFloaterKey, u"StayOnTop"), u"-1");
    EXPECT_EQ(stored(RegistryRoot::LocalMachine, kFloaterKey, u"StayOnTop"), std::nullopt);
}

}  // namespace
