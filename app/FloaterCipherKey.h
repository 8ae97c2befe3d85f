// The floater's cipher key. The credentials in the record database's MERVANTAUSER table are enciphered with it.
#pragma once

#include "toolbox/Cipher.h"

namespace app {

toolbox::CipherKey floaterCipherKey();

}  // namespace app
