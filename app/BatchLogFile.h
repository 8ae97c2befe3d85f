// The batch log written to its file as the run goes, not only at its end: a run that dies (killed, or ended by a
// fault) leaves every line it reached.
#pragma once

#include <memory>

#include "platform/FileSystem.h"
#include "platform/ui/ListBox.h"

namespace app {

using platform::UString;

// Follows the log list from its creation to close() or its end: once open() has created the file, every line added
// to the list (by the batch or by the import) is appended to the file as it arrives, in the log's bytes
// (batchLogLine), and handed to the system at once. The file belongs to this object alone and is closed with it.
class BatchLogFile {
public:
    explicit BatchLogFile(ui::ListBox& list);
    ~BatchLogFile();
    BatchLogFile(const BatchLogFile&) = delete;
    BatchLogFile& operator=(const BatchLogFile&) = delete;

    // Creates the file at `path`, replacing one that is there. False when it cannot be created; the list then still
    // gets every line, and complete() says that the file does not hold them.
    bool open(const UString& path);
    // Closes the file and stops following the list.
    void close();
    // True when the file was opened and holds every line the list got since (also once closed). A write that fails
    // closes the file where it is, so that it never holds a line with one missing before it.
    bool complete() const { return complete_; }

private:
    void append(const UString& line);

    ui::ListBox& list_;
    std::unique_ptr<platform::WritableFile> file_;
    bool complete_ = false;
};

}  // namespace app
