#include "toolbox/MervantaUser.h"

namespace toolbox {

TMervantaUser& MervantaUser() {
    static TMervantaUser user;
    return user;
}

}  // namespace toolbox
