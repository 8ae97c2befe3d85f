// The registry calls the settings store makes: keys made with their missing parents, string values of up to 1024
// characters through a buffer of 1025, the default value, names without regard to case, refused writes.
#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
namespace win32error = platform::win32error;

// The settings store offers the whole of a buffer of 1025 characters.
constexpr std::size_t kStoreBufferBytes = 1025 * 2;
// KEY_SET_VALUE, as a caller adds it to the read rights to open a key for writing.
constexpr std::uint32_t kSetValue = 0x0002;

class RegistryContractTest : public ContractTest {
protected:
    UString keyPath(const UString& below) { return contract().scratchKey() + u"\\" + below; }

    long write(RegistryRoot root, const UString& path, const UString& name, const UString& value) {
        RegistryKey key = 0;
        const long created = registry().createKey(root, path, false, key);
        if (created != win32error::Success) return created;
        EXPECT_NE(key, 0u);
        const long set = registry().setStringValue(key, name, value);
        registry().closeKey(key);
        return set;
    }
    struct Read {
        long result;
        UString data;
    };
    Read read(RegistryRoot root, const UString& path, const UString& name,
              std::size_t bufferBytes = kStoreBufferBytes) {
        RegistryKey key = 0;
        const long opened = registry().openKey(root, path, 0, key);
        if (opened != win32error::Success) return {opened, u""};
        Read result{0, u"unchanged"};
        result.result = registry().queryValue(key, name, bufferBytes, result.data);
        registry().closeKey(key);
        return result;
    }
};

TEST_F(RegistryContractTest, ValueOf1024CharactersRoundTripsUnderBothRoots) {
    UString value;
    for (int i = 0; i < 1024; ++i) value.push_back(static_cast<char16_t>(u'a' + i % 26));
    value[0] = u'Å';
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        ASSERT_EQ(write(root, keyPath(u"Long"), u"Value", value), win32error::Success);
        const Read back = read(root, keyPath(u"Long"), u"Value");
        EXPECT_EQ(back.result, win32error::Success);
        EXPECT_EQ(back.data, value);
    }
}

TEST_F(RegistryContractTest, StoredSizeCountsTheTerminatingNull) {
    struct Case {
        std::size_t valueChars;
        std::size_t bufferBytes;
        long result;
    };
    const Case cases[] = {
        {10, 22, win32error::Success},
        {10, 21, win32error::MoreData},
        {10, 0, win32error::MoreData},
        {1024, kStoreBufferBytes, win32error::Success},
        {1025, kStoreBufferBytes, win32error::MoreData},
        {0, 2, win32error::Success},
    };
    for (const Case& c : cases) {
        const UString value(c.valueChars, u'v');
        ASSERT_EQ(write(RegistryRoot::CurrentUser, keyPath(u"Sizes"), u"Value", value), win32error::Success);
        const Read back = read(RegistryRoot::CurrentUser, keyPath(u"Sizes"), u"Value", c.bufferBytes);
        EXPECT_EQ(back.result, c.result) << c.valueChars << " characters into " << c.bufferBytes << " bytes";
        if (c.result == win32error::Success) {
            EXPECT_EQ(back.data, value);
        }
    }
}

TEST_F(RegistryContractTest, EmptyNameIsTheDefaultValue) {
    const UString path = keyPath(u"Default");
    ASSERT_EQ(write(RegistryRoot::CurrentUser, path, u"Named", u"named"), win32error::Success);
    EXPECT_EQ(read(RegistryRoot::CurrentUser, path, u"").result, win32error::FileNotFound);

    ASSERT_EQ(write(RegistryRoot::CurrentUser, path, u"", u"the default"), win32error::Success);
    EXPECT_EQ(read(RegistryRoot::CurrentUser, path, u"").data, u"the default");
    EXPECT_EQ(read(RegistryRoot::CurrentUser, path, u"Named").data, u"named");
}

TEST_F(RegistryContractTest, PathsAndValueNamesCompareWithoutRegardToCase) {
    ASSERT_EQ(write(RegistryRoot::CurrentUser, keyPath(u"Mixed\\Case\\Deep"), u"StayOnTop", u"-1"),
              win32error::Success);
    const UString other = platform::upperCase(contract().scratchKey()) + u"\\mIXED\\case\\DEEP\\";
    const Read back = read(RegistryRoot::CurrentUser, other, u"STAYONTOP");
    EXPECT_EQ(back.result, win32error::Success);
    EXPECT_EQ(back.data, u"-1");

    // Writing through another spelling replaces the value instead of adding a second one.
    ASSERT_EQ(write(RegistryRoot::CurrentUser, other, u"stayontop", u"0"), win32error::Success);
    EXPECT_EQ(read(RegistryRoot::CurrentUser, keyPath(u"Mixed\\Case\\Deep"), u"StayOnTop").data, u"0");
}

TEST_F(RegistryContractTest, MissingKeysAndValuesAreNotFound) {
    RegistryKey key = 0;
    EXPECT_EQ(registry().openKey(RegistryRoot::CurrentUser, keyPath(u"Nowhere\\Deeper"), 0, key),
              win32error::FileNotFound);
    EXPECT_EQ(key, 0u);

    ASSERT_EQ(write(RegistryRoot::CurrentUser, keyPath(u"Present"), u"Value", u"x"), win32error::Success);
    const Read missing = read(RegistryRoot::CurrentUser, keyPath(u"Present"), u"Absent");
    EXPECT_EQ(missing.result, win32error::FileNotFound);
    EXPECT_EQ(missing.data, u"");
}

TEST_F(RegistryContractTest, KeyOpenedForReadingCannotBeWrittenThrough) {
    ASSERT_EQ(write(RegistryRoot::CurrentUser, keyPath(u"ReadOnly"), u"Value", u"before"), win32error::Success);
    RegistryKey key = 0;
    ASSERT_EQ(registry().openKey(RegistryRoot::CurrentUser, keyPath(u"ReadOnly"), 0, key), win32error::Success);
    EXPECT_EQ(registry().setStringValue(key, u"Value", u"after"), win32error::AccessDenied);
    registry().closeKey(key);

    ASSERT_EQ(registry().openKey(RegistryRoot::CurrentUser, keyPath(u"ReadOnly"), kSetValue, key), win32error::Success);
    EXPECT_EQ(registry().setStringValue(key, u"Value", u"after"), win32error::Success);
    registry().closeKey(key);
    EXPECT_EQ(read(RegistryRoot::CurrentUser, keyPath(u"ReadOnly"), u"Value").data, u"after");
}

TEST_F(RegistryContractTest, RefusedMachineWritesLeaveReadsAndTheUserRootAlone) {
    const UString path = contract().scratchKey();
    ASSERT_EQ(write(RegistryRoot::LocalMachine, path, u"Value", u"kept"), win32error::Success);
    if (!contract().refuseMachineWrites()) {
        GTEST_SKIP() << "this backend cannot take away the right to write HKEY_LOCAL_MACHINE";
    }
    RegistryKey key = 0;
    EXPECT_EQ(registry().createKey(RegistryRoot::LocalMachine, path, true, key), win32error::AccessDenied);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(registry().createKey(RegistryRoot::LocalMachine, keyPath(u"New"), false, key), win32error::AccessDenied);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(registry().openKey(RegistryRoot::LocalMachine, path, kSetValue, key), win32error::AccessDenied);
    EXPECT_EQ(read(RegistryRoot::LocalMachine, path, u"Value").data, u"kept");
    EXPECT_EQ(write(RegistryRoot::CurrentUser, path, u"Value", u"user"), win32error::Success);
}

}  // namespace
}  // namespace contract
