// What only the in-memory registry offers tests: refusing writes per root, values of any type put there by other
// programs, the count of keys left open; and its handling of handles and paths.
#include <gtest/gtest.h>

#include "platform/memory/MemoryRegistry.h"

namespace platform {
namespace {

constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kKeySetValue = 0x0002;
constexpr std::uint32_t kKeyWrite = 0x20006;
constexpr long kInvalidHandle = 6;
constexpr long kBadPathname = 161;

const UString kPath = u"SOFTWARE\\Mervanta\\C_Program_Files_Kalvex_Floater\\KalvexFloater";

class MemoryRegistryTest : public ::testing::Test {
protected:
    long query(RegistryRoot root, const UString& path, const UString& name, std::size_t bufferBytes, UString& data) {
        RegistryKey key = 0;
        const long opened = registry.openKey(root, path, 0, key);
        if (opened != win32error::Success) return opened;
        const long result = registry.queryValue(key, name, bufferBytes, data);
        registry.closeKey(key);
        return result;
    }
    void put(RegistryRoot root, const UString& name, const UString& value) {
        RegistryKey key = 0;
        ASSERT_EQ(registry.createKey(root, kPath, false, key), win32error::Success);
        ASSERT_EQ(registry.setStringValue(key, name, value), win32error::Success);
        registry.closeKey(key);
    }

    MemoryRegistry registry;
};

TEST_F(MemoryRegistryTest, RefusedRootDeniesEveryWayToWriteButNotReading) {
    put(RegistryRoot::LocalMachine, u"StayOnTop", u"-1");
    registry.refuseWrites(RegistryRoot::LocalMachine);

    RegistryKey key = 0;
    EXPECT_EQ(registry.createKey(RegistryRoot::LocalMachine, kPath, true, key), win32error::AccessDenied);
    EXPECT_EQ(registry.createKey(RegistryRoot::LocalMachine, kPath + u"\\New", false, key), win32error::AccessDenied);
    EXPECT_FALSE(registry.keyExists(RegistryRoot::LocalMachine, kPath + u"\\New"));
    for (std::uint32_t access : {kKeySetValue, kKeyWrite}) {
        EXPECT_EQ(registry.openKey(RegistryRoot::LocalMachine, kPath, access, key), win32error::AccessDenied);
    }
    UString data;
    EXPECT_EQ(query(RegistryRoot::LocalMachine, kPath, u"StayOnTop", 2050, data), win32error::Success);
    EXPECT_EQ(data, u"-1");
    EXPECT_EQ(registry.openKeyCount(), 0);

    put(RegistryRoot::CurrentUser, u"StayOnTop", u"0");  // the other root is untouched
    registry.refuseWrites(RegistryRoot::LocalMachine, false);
    put(RegistryRoot::LocalMachine, u"StayOnTop", u"0");
    EXPECT_EQ(registry.stringValue(RegistryRoot::LocalMachine, kPath, u"StayOnTop"), u"0");
}

TEST_F(MemoryRegistryTest, RawValuesAreReadAsTextUpToTheirFirstNullWhateverTheirType) {
    struct Case {
        std::uint32_t type;
        std::vector<std::uint8_t> data;
        UString read;
        std::optional<UString> asString;  // what stringValue answers: REG_SZ only
    };
    const Case cases[] = {
        {kRegSz, {'a', 0, 'b', 0}, u"ab", u"ab"},            // stored without its null
        {kRegSz, {'a', 0, 0, 0, 'b', 0, 0, 0}, u"a", u"a"},  // an embedded null ends the text
        {kRegSz, {'a', 0, 'b'}, u"a", u"a"},                 // an odd byte makes no character
        {kRegSz, {}, u"", u""},
        {kRegExpandSz, {'%', 0, 'X', 0, '%', 0, 0, 0}, u"%X%", std::nullopt},
        {kRegDword, {0x41, 0, 0, 0}, u"A", std::nullopt},
    };
    for (const Case& c : cases) {
        registry.putRaw(RegistryRoot::CurrentUser, kPath, u"Raw", c.type, c.data);
        UString data;
        EXPECT_EQ(query(RegistryRoot::CurrentUser, kPath, u"raw", 64, data), win32error::Success);
        EXPECT_EQ(data, c.read);
        EXPECT_EQ(registry.stringValue(RegistryRoot::CurrentUser, kPath, u"RAW"), c.asString);
        // The buffer must hold the stored bytes, whatever part of them is text.
        if (!c.data.empty()) {
            EXPECT_EQ(query(RegistryRoot::CurrentUser, kPath, u"Raw", c.data.size() - 1, data), win32error::MoreData);
        }
    }
}

TEST_F(MemoryRegistryTest, HandlesAreCountedAndAClosedOneNoLongerWorks) {
    RegistryKey created = 0;
    RegistryKey opened = 0;
    ASSERT_EQ(registry.createKey(RegistryRoot::CurrentUser, kPath, false, created), win32error::Success);
    ASSERT_EQ(registry.openKey(RegistryRoot::CurrentUser, kPath, kKeySetValue, opened), win32error::Success);
    EXPECT_NE(created, opened);
    EXPECT_EQ(registry.openKeyCount(), 2);

    registry.closeKey(created);
    registry.closeKey(created);
    registry.closeKey(0x5EED);
    EXPECT_EQ(registry.openKeyCount(), 1);
    UString data;
    EXPECT_EQ(registry.setStringValue(created, u"Value", u"x"), kInvalidHandle);
    EXPECT_EQ(registry.queryValue(created, u"Value", 64, data), kInvalidHandle);
    EXPECT_EQ(registry.setStringValue(opened, u"Value", u"x"), win32error::Success);
    registry.closeKey(opened);
    EXPECT_EQ(registry.openKeyCount(), 0);
}

TEST_F(MemoryRegistryTest, PathsMayEndButNotStartWithASeparator) {
    RegistryKey key = 0;
    EXPECT_EQ(registry.createKey(RegistryRoot::CurrentUser, u"\\SOFTWARE\\X", false, key), kBadPathname);
    EXPECT_EQ(registry.openKey(RegistryRoot::CurrentUser, u"\\SOFTWARE", 0, key), kBadPathname);
    EXPECT_EQ(registry.openKeyCount(), 0);

    ASSERT_EQ(registry.createKey(RegistryRoot::CurrentUser, u"SOFTWARE\\Mervanta\\\\Doubled\\", false, key),
              win32error::Success);
    registry.closeKey(key);
    EXPECT_TRUE(registry.keyExists(RegistryRoot::CurrentUser, u"software\\MERVANTA\\doubled"));
    EXPECT_TRUE(registry.keyExists(RegistryRoot::CurrentUser, u"SOFTWARE\\Mervanta"));
    EXPECT_FALSE(registry.keyExists(RegistryRoot::LocalMachine, u"SOFTWARE\\Mervanta"));
    EXPECT_EQ(registry.stringValue(RegistryRoot::CurrentUser, u"SOFTWARE\\Nowhere", u"Value"), std::nullopt);
}

}  // namespace
}  // namespace platform
