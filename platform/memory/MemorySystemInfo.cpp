#include "platform/memory/MemoryServices.h"

namespace platform {

UString MemorySystemInfo::systemErrorMessage(long code) {
    // Word for word what FormatMessage gives on an English Windows, line break included, for the codes the
    // in-memory backends answer.
    switch (code) {
        case 0:
            return u"The operation completed successfully.\r\n";
        case 2:
            return u"The system cannot find the file specified.\r\n";
        case 5:
            return u"Access is denied.\r\n";
        case 6:
            return u"The handle is invalid.\r\n";
        case 87:
            return u"The parameter is incorrect.\r\n";
        case 161:
            return u"The specified path is invalid.\r\n";
        case 234:
            return u"More data is available.\r\n";
        default:
            return UString();
    }
}

}  // namespace platform
