// The command file that KF_DENTAL_COMMAND_FILE names: a test (or a person at the demo) writes a command into its
// first line, and the running stand-in picks it up on its next look.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kalvexdental {

class CommandFile {
public:
    // Remembers how the file looks now, so that only what is written after the start counts as a command: the
    // patient at the start comes from the command line.
    explicit CommandFile(std::wstring path);

    // The file's first line (UTF-8, with or without a byte-order mark), when the file was written since the last
    // look; nothing when it is unchanged, missing, or could not be read this time (a writer may hold it).
    std::optional<std::wstring> changedFirstLine();

    const std::wstring& path() const { return path_; }

private:
    struct Snapshot {
        bool exists = false;
        FILETIME written{};
        std::string content;
    };

    // The file as it is now; nothing when it exists but cannot be read at the moment.
    std::optional<Snapshot> look() const;

    std::wstring path_;
    Snapshot last_;
};

}  // namespace kalvexdental
