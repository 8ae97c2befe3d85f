// The initial P-array and S-boxes of Blowfish: the fractional hexadecimal digits of pi, P[0..17] first, then
// S0 to S3. Every key schedule starts from them. The values are generated
// (tools/cipher/blowfish_reference.py), never typed in, and the tests prove them against the published
// textbook vectors.
#pragma once

#include <array>
#include <cstdint>

namespace toolbox {

using BlowfishPArray = std::array<std::uint32_t, 18>;
using BlowfishSBoxes = std::array<std::array<std::uint32_t, 256>, 4>;

extern const BlowfishPArray kBlowfishInitialP;
extern const BlowfishSBoxes kBlowfishInitialS;

}  // namespace toolbox
