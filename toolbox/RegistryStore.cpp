#include "toolbox/RegistryStore.h"

#include "platform/Platform.h"

namespace toolbox {

using platform::RegistryRoot;

namespace {

// Key paths, value names and values travel through buffers of 1025 characters: 1024 and the terminating null.
constexpr std::size_t kBufferChars = 1025;
constexpr std::size_t kMaxChars = kBufferChars - 1;
// The profile reader's buffer: at most 255 characters come back.
constexpr int kIniBufferChars = 256;

const UString kSettingsRoot = u"SOFTWARE\\Mervanta\\";
const UString kErrorRecordKey = u"SOFTWARE\\Mervanta\\ERROR_WRITING_TO_LOCAL_MACHINE";
const UString kErrorRecordValue = u"ErrorMsg";
const UString kMissing = u"ERROR";

UString& storedProgramKey() {
    static UString key;
    return key;
}

// What a text becomes in one of the store's buffers: up to its first null character, at most 1024 characters.
UString inBuffer(const UString& text) {
    const UString upToNull = text.substr(0, text.find(u'\0'));
    return upToNull.substr(0, kMaxChars);
}

UString settingPath(const UString& section) {
    return kSettingsRoot + storedProgramKey() + section;
}

// An open registry key, closed when it goes out of scope, so that no path leaves a key open.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (open_) platform::registry().closeKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    // Takes over the key a successful create or open call filled in.
    long adopt(long result, platform::RegistryKey key) {
        if (result == platform::win32error::Success) {
            key_ = key;
            open_ = true;
        }
        return result;
    }
    platform::RegistryKey get() const { return key_; }

private:
    platform::RegistryKey key_ = 0;
    bool open_ = false;
};

long createForWriting(OpenKey& target, RegistryRoot root, const UString& path, bool sharedWithAllUsers) {
    platform::RegistryKey key = 0;
    const long result = platform::registry().createKey(root, path, sharedWithAllUsers, key);
    return target.adopt(result, key);
}

long openForReading(OpenKey& target, RegistryRoot root, const UString& path, std::uint32_t extraAccess) {
    platform::RegistryKey key = 0;
    const long result = platform::registry().openKey(root, path, extraAccess, key);
    return target.adopt(result, key);
}

}  // namespace

void MVInitProgramKey() {
    UString key = platform::fileSystem().currentDirectory();
    const char16_t separator = platform::fileSystem().pathSeparator();
    // The folder always ends in a separator; on Windows that is "\", natively it is the platform's own.
    if (!key.empty() && (key.back() == u'\\' || key.back() == separator)) key.pop_back();
    key = platform::replaceAllText(key, u" ", u"_");
    key = platform::replaceAllText(key, u"\\", u"_");
    key = platform::replaceAllText(key, u":", u"");
    storedProgramKey() = key + u"\\";
}

const UString& programKey() {
    return storedProgramKey();
}

void resetProgramKeyForTests() {
    storedProgramKey().clear();
}

UString& LastRegistryError() {
    static UString text;
    return text;
}

bool WriteRegistryString(RegistryRoot root, const UString& keyPath, const UString& valueName, const UString& value) {
    const UString path = inBuffer(keyPath);
    const UString name = inBuffer(valueName);
    const UString data = inBuffer(value);

    // A machine-wide key created here is shared with every user, so that whoever installed with administrator
    // rights leaves settings that ordinary users can update later (but not take over: platform/Registry.h).
    const bool sharedWithAllUsers = root == RegistryRoot::LocalMachine;
    OpenKey key;
    const long created = createForWriting(key, root, path, sharedWithAllUsers);
    if (created != platform::win32error::Success) {
        LastRegistryError() = platform::systemInfo().systemErrorMessage(created).substr(0, kMaxChars);
        if (createForWriting(key, root, path, false) != platform::win32error::Success) return false;
    }
    return platform::registry().setStringValue(key.get(), name, data) == platform::win32error::Success;
}

UString ReadRegistryString(RegistryRoot root, const UString& keyPath, const UString& valueName,
                           std::uint32_t extraAccess) {
    OpenKey key;
    if (openForReading(key, root, inBuffer(keyPath), extraAccess) != platform::win32error::Success) return {};
    UString data;
    const long queried =
        platform::registry().queryValue(key.get(), inBuffer(valueName), kBufferChars * sizeof(char16_t), data);
    if (queried != platform::win32error::Success) return {};
    return inBuffer(data);
}

void MVWriteToRegistry(const UString& section, const UString& valueName, const UString& value) {
    const UString path = settingPath(section);
    const bool userWritten = WriteRegistryString(RegistryRoot::CurrentUser, path, valueName, value);
    const bool machineWritten = WriteRegistryString(RegistryRoot::LocalMachine, path, valueName, value);
    // The only trace of a refused machine-wide write, left where the user's own rights reach.
    if (!machineWritten && userWritten) {
        WriteRegistryString(RegistryRoot::CurrentUser, kErrorRecordKey, kErrorRecordValue, LastRegistryError());
    }
}

UString MVReadFromRegistryDef(const UString& section, const UString& valueName, const UString& defaultValue) {
    const UString path = settingPath(section);
    // Trimming only decides whether a value counts as present; a present value is returned as stored.
    UString found = ReadRegistryString(RegistryRoot::CurrentUser, path, valueName, 0);
    if (platform::trimmed(found).empty()) found = ReadRegistryString(RegistryRoot::LocalMachine, path, valueName, 0);
    if (platform::trimmed(found).empty()) return defaultValue;
    return found;
}

UString MVReadFromRegistry(const UString& section, const UString& valueName) {
    return MVReadFromRegistryDef(section, valueName, kMissing);
}

UString MVReadIniString(const UString& fileName, const UString& section, const UString& key) {
    const UString text = platform::fileSystem().privateProfileString(fileName, section, key, kIniBufferChars);
    return inBuffer(text);
}

}  // namespace toolbox
