#include "dicom/ProgressScope.h"

#include "toolbox/ProgressLink.h"

namespace dicom {

namespace {

// Any value but 0: the image sources never locate the progress application themselves.
constexpr int kOnlyIfLocated = 1000000;

}  // namespace

ProgressScope::ProgressScope(const platform::UString& caption, const platform::UString& status) {
    toolbox::MVShowProgress(caption, status, kOnlyIfLocated);
}

ProgressScope::~ProgressScope() {
    toolbox::MVHideProgress();
}

}  // namespace dicom
