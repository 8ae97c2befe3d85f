#include "app/FloaterCipherKey.h"

namespace app {

// Assembled at run time from byte constants rather than kept as one block of data in the program file. The
// cipher's structure lets only the first eight bytes reach the enciphered data; all sixteen are kept, as stored
// credentials were made with all sixteen given.
toolbox::CipherKey floaterCipherKey() {
    const std::uint8_t parts[16] = {0x6B, 0x3D, 0x91, 0x0E, 0x5A, 0xC4, 0x27, 0xF8,
                                    0x13, 0xB6, 0x4F, 0xD2, 0x88, 0x1A, 0xE5, 0x70};
    toolbox::CipherKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = parts[i];
    return key;
}

}  // namespace app
