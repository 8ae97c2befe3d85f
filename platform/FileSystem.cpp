#include "platform/FileSystem.h"

namespace platform {

bool FileSystem::writeFile(const UString& path, const std::string& bytes) {
    const std::unique_ptr<WritableFile> file = createFile(path);
    return file != nullptr && file->write(bytes);
}

}  // namespace platform
