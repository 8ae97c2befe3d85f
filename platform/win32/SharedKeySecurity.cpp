#include "platform/win32/SharedKeySecurity.h"

#include <sddl.h>

#include "platform/Error.h"

namespace platform::win32 {

namespace {

static_assert(SharedKeySecurity::kUserRights == 0x2001F, "the users' rights in kDescriptor are written in hexadecimal");

// D:P       the access list below, protected: nothing is merged in from the parent key's inheritable entries
//           (SOFTWARE gives the creator full control, which would let a user who created the key change it).
// CI        every entry also goes to keys created below this one later.
// BU, AU    the Users group and every signed-in user (a site may have taken Authenticated Users out of Users):
//           query and set values, create sub-keys, enumerate, notify, read the access list. No DELETE,
//           WRITE_DAC, WRITE_OWNER or KEY_CREATE_LINK.
// S-1-3-4   OWNER RIGHTS: the owner gets no more than users do. Without it the owner may always change the access
//           list, and a user who created the key under a parent left open by an earlier version would own it.
// BA, SY    Administrators and the system: full control.
constexpr wchar_t kDescriptor[] =
    L"D:P(A;CI;0x2001f;;;BU)(A;CI;0x2001f;;;AU)(A;CI;0x2001f;;;S-1-3-4)(A;CI;KA;;;BA)(A;CI;KA;;;SY)";

}  // namespace

SharedKeySecurity::SharedKeySecurity() {
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kDescriptor, SDDL_REVISION_1, &descriptor_, nullptr)) {
        throw Error(u"Unable to initialize security descriptor. Windows error=" +
                    intToText(static_cast<long long>(GetLastError())));
    }
    attributes_.nLength = sizeof(SECURITY_ATTRIBUTES);
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = TRUE;
}

SharedKeySecurity::~SharedKeySecurity() {
    LocalFree(descriptor_);
}

}  // namespace platform::win32
