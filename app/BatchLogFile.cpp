#include "app/BatchLogFile.h"

#include "app/BatchLog.h"
#include "platform/Platform.h"

namespace app {

BatchLogFile::BatchLogFile(ui::ListBox& list) : list_(list) {
    list_.onItemAdded = [this](const UString& line) { append(line); };
}

BatchLogFile::~BatchLogFile() {
    close();
}

bool BatchLogFile::open(const UString& path) {
    file_ = platform::fileSystem().createFile(path);
    complete_ = file_ != nullptr;
    return complete_;
}

void BatchLogFile::close() {
    list_.onItemAdded = nullptr;
    file_.reset();
}

void BatchLogFile::append(const UString& line) {
    if (file_ == nullptr) return;
    if (!file_->write(batchLogLine(line))) {
        complete_ = false;
        file_.reset();
    }
}

}  // namespace app
