// The progress application shows an operation's caption and status while it runs, and steps back however it ends.
#pragma once

#include "platform/Text.h"

namespace dicom {

class ProgressScope {
public:
    // MVShowProgress with the operation's texts, only once the progress application has been located.
    ProgressScope(const platform::UString& caption, const platform::UString& status);
    ~ProgressScope();  // MVHideProgress
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

}  // namespace dicom
