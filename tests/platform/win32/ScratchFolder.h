// An empty folder under the temporary-files folder, removed with everything in it when the object goes.
#pragma once

#include "platform/Text.h"

namespace win32test {

class ScratchFolder {
public:
    ScratchFolder();  // throws std::runtime_error when the folder cannot be made
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // With a trailing backslash.
    const platform::UString& path() const { return path_; }

private:
    platform::UString path_;
};

}  // namespace win32test
