// A folder of the tests' own under the system's temporary folder, made fresh and removed with everything in
// it when the object goes.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/Text.h"

namespace support {

class TemporaryFolder {
public:
    // A new folder of a random name; create_directory makes it only when no folder of that name exists, so two
    // tests never share one. Portable, so that the Windows build's tests use it too.
    TemporaryFolder() {
        std::mt19937_64 random(std::random_device{}());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() / ("kf-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TemporaryFolder() {
        std::error_code ignored;  // a destructor cannot report; a leftover folder in /tmp harms nobody
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the platform's paths write it, with a trailing separator.
    platform::UString withSeparator() const { return platform::UString(path_.u16string()) + u"/"; }

private:
    std::filesystem::path path_;
};

}  // namespace support
