// The smaller services through the Win32 wide calls: the shell, folders and files with the profile reader,
// and facts about the machine and the process.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/win32/RemoteSessionNames.h"

namespace platform {

class Win32Shell : public Shell {
public:
    std::intptr_t shellExecute(const UString& operation, const UString& file, const UString& parameters,
                               const UString& directory, ShowCommand show) override;
};

class Win32FileSystem : public FileSystem {
public:
    UString currentDirectory() override;
    UString fullPath(const UString& path) override;
    std::optional<UString> tempPath() override;
    char16_t pathSeparator() const override { return u'\\'; }
    bool fileExists(const UString& path) override;
    bool directoryExists(const UString& path) override;
    std::optional<UString> specialFolder(SpecialFolder folder) override;
    bool createFolders(const UString& path) override;
    bool createEmptyFile(const UString& path) override;
    bool deleteFile(const UString& path) override;
    std::unique_ptr<WritableFile> createFile(const UString& path) override;
    std::optional<std::string> readFileBytes(const UString& path) override;
    std::optional<std::uint32_t> lastWriteDosTime(const UString& path) override;
    bool replaceFile(const UString& source, const UString& target) override;
    std::vector<FolderEntry> listFolder(const UString& folder, const UString& mask) override;
    UString privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                 int bufferChars) override;
};

class Win32SystemInfo : public SystemInfo {
public:
    ScreenSize primaryScreen() override;
    UString systemErrorMessage(long code) override;
    std::vector<UString> commandLineArguments() override;
    UString programFile() override;
    LocalTime localTime() override;
    bool isRemoteSession() override;
    UString computerName() override;
    std::optional<UString> citrixClientName() override { return sessionNames_.citrixClientName(); }
    std::optional<UString> terminalServicesClientName() override { return sessionNames_.terminalServicesClientName(); }

private:
    win32::RemoteSessionNames sessionNames_;
};

}  // namespace platform
