#!/usr/bin/env python3
"""Reference for the toolbox cipher: the Blowfish tables, and the test vectors of our Blowfish variant.

This is a second implementation, written in Python straight from the algorithm, so that the C++ cipher is checked
against something that does not share its code. It uses nothing but the standard library.

  blowfish_reference.py tables  [OUT]   write the C++ table file (default: toolbox/BlowfishTables.cpp)
  blowfish_reference.py vectors         print the variant's test vectors as C++ initialisers
  blowfish_reference.py check           prove the tables against the published textbook vectors

The initial P-array and S-boxes of Blowfish are the fractional hexadecimal digits of pi, in order: P[0..17], then
S0[0..255] .. S3[0..255]. They are computed here from pi with integer arithmetic (Machin's formula), never copied,
and `check` proves them: the well-known first words and Eric Young's textbook ECB vectors must come out.
"""

import base64
import pathlib
import sys

MASK = 0xFFFFFFFF
P_WORDS = 18
S_WORDS = 4 * 256


# --- pi --------------------------------------------------------------------------------------------------------------

def _arctan_inverse(x, one):
    """arctan(1/x) scaled by `one` (a power of two), by its Taylor series in integers."""
    total = 0
    power = one // x  # one / x^(2k+1)
    x_squared = x * x
    k = 0
    while power:
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        power //= x_squared
        k += 1
    return total


def pi_fraction_words(count):
    """The first `count` 32-bit words of pi's fractional part (the hexadecimal digits after "3.")."""
    bits = 32 * count
    guard = 64  # each truncated series term loses less than one unit; 64 extra bits absorb them all
    one = 1 << (bits + guard)
    pi = 16 * _arctan_inverse(5, one) - 4 * _arctan_inverse(239, one)  # Machin: pi/4 = 4 atan(1/5) - atan(1/239)
    fraction = (pi - 3 * one) >> guard
    return [(fraction >> (32 * (count - 1 - i))) & MASK for i in range(count)]


def initial_tables():
    words = pi_fraction_words(P_WORDS + S_WORDS)
    p = words[:P_WORDS]
    s = [words[P_WORDS + 256 * box:P_WORDS + 256 * (box + 1)] for box in range(4)]
    return p, s


# --- textbook Blowfish (only to prove the tables) --------------------------------------------------------------------

class TextbookBlowfish:
    """Schneier's cipher: big-endian halves, F of the running left half, halves swapped every round."""

    def __init__(self, key):
        p, s = initial_tables()
        self.p = [p[i] ^ int.from_bytes(bytes(key[(4 * i + j) % len(key)] for j in range(4)), "big")
                  for i in range(P_WORDS)]
        self.s = [list(box) for box in s]
        left = right = 0
        for i in range(0, P_WORDS, 2):
            left, right = self._encrypt_words(left, right)
            self.p[i], self.p[i + 1] = left, right
        for box in self.s:
            for i in range(0, 256, 2):
                left, right = self._encrypt_words(left, right)
                box[i], box[i + 1] = left, right

    def _f(self, x):
        s = self.s
        return ((((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) & MASK) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF]) & MASK

    def _encrypt_words(self, left, right):
        for i in range(16):
            left ^= self.p[i]
            right ^= self._f(left)
            left, right = right, left
        left, right = right, left
        return left ^ self.p[17], right ^ self.p[16]

    def encrypt(self, block):
        left, right = self._encrypt_words(int.from_bytes(block[:4], "big"), int.from_bytes(block[4:], "big"))
        return left.to_bytes(4, "big") + right.to_bytes(4, "big")


# Eric Young's Blowfish ECB vectors (key, plain, cipher), the set every Blowfish implementation is tested with.
TEXTBOOK_VECTORS = [
    ("0000000000000000", "0000000000000000", "4EF997456198DD78"),
    ("FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"),
    ("3000000000000000", "1000000000000001", "7D856F9A613063F2"),
    ("1111111111111111", "1111111111111111", "2466DD878B963C9D"),
    ("0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"),
    ("1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"),
    ("FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"),
    ("7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"),
    ("0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"),
    ("07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"),
    ("3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"),
    ("04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"),
    ("0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"),
    ("0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"),
    ("43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"),
    ("07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"),
    ("04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"),
    ("37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"),
    ("1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"),
    ("584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"),
    ("025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"),
    ("49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"),
    ("4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"),
    ("49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"),
    ("018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"),
    ("1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"),
    ("0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"),
    ("1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"),
    ("E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"),
    ("0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"),
    ("FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"),
    ("0123456789ABCDEF", "0000000000000000", "245946885754369A"),
    ("FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"),
]


def check_tables():
    p, s = initial_tables()
    assert p[0] == 0x243F6A88 and p[1] == 0x85A308D3, "pi's first fractional words"
    assert s[0][0] == 0xD1310BA6 and s[3][255] == 0x3AC372E6, "first and last S-box words"
    for key, plain, cipher in TEXTBOOK_VECTORS:
        got = TextbookBlowfish(bytes.fromhex(key)).encrypt(bytes.fromhex(plain)).hex().upper()
        assert got == cipher, f"textbook vector {key} {plain}: {got} != {cipher}"


# --- our variant --------------------------------------------------------------------------------------------------

class Variant:
    """The toolbox's Blowfish: 16-byte key, little-endian halves, F only of the words the block came in with,
    halves never swapped. Written from the algorithm itself, not translated from the C++."""

    def __init__(self, key):
        assert len(key) == 16
        p, s = initial_tables()
        key_words = [int.from_bytes(key[4 * i:4 * i + 4], "big") for i in range(4)]
        self.p = [p[i] ^ key_words[i % 4] for i in range(P_WORDS)]
        self.s = [list(box) for box in s]
        left = right = 0
        for i in range(0, P_WORDS, 2):
            left, right = self.encipher_words(left, right)
            self.p[i], self.p[i + 1] = left, right
        for box in self.s:
            for i in range(0, 256, 2):
                left, right = self.encipher_words(left, right)
                box[i], box[i + 1] = left, right

    def f(self, x):
        s = self.s
        return ((((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) & MASK) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF]) & MASK

    def encipher_words(self, left, right):
        p, l0, r0 = self.p, left, right
        left ^= p[0]
        for i in range(1, 16, 2):
            right ^= p[i] ^ self.f(l0)
            left ^= p[i + 1] ^ self.f(r0)
        right ^= p[17]
        return left, right

    def decipher_words(self, left, right):
        p, l0, r0 = self.p, left, right
        right ^= p[17]
        for i in range(16, 1, -2):
            left ^= p[i] ^ self.f(r0)
            right ^= p[i - 1] ^ self.f(l0)
        left ^= p[0]
        return left, right

    def _block(self, words_function, block):
        left, right = words_function(int.from_bytes(block[:4], "little"), int.from_bytes(block[4:], "little"))
        return left.to_bytes(4, "little") + right.to_bytes(4, "little")

    def encipher_block(self, block):
        return self._block(self.encipher_words, block)

    def decipher_block(self, block):
        return self._block(self.decipher_words, block)

    def encipher_bytes(self, data):
        full = len(data) // 8 * 8
        rest = data[full:]
        framed = data[:full] + rest + bytes(7 - len(rest)) + bytes([len(rest)])
        return b"".join(self.encipher_block(framed[i:i + 8]) for i in range(0, len(framed), 8))

    def decipher_bytes(self, data):
        assert data and len(data) % 8 == 0
        plain = b"".join(self.decipher_block(data[i:i + 8]) for i in range(0, len(data), 8))
        count = plain[-1]
        assert count <= 7
        return plain[:-8] + plain[-8:-8 + count]

    def encipher_text(self, text):
        return base64.b64encode(self.encipher_bytes(text.encode("cp1252"))).decode("ascii")

    def decipher_text(self, text):
        return self.decipher_bytes(base64.b64decode(text.encode("cp1252"), validate=True)).decode("cp1252")


# --- output ------------------------------------------------------------------------------------------------------

def _words_cpp(words, indent):
    lines = []
    for i in range(0, len(words), 6):
        lines.append(indent + ", ".join(f"0x{w:08X}" for w in words[i:i + 6]) + ",")
    return "\n".join(lines)


def write_tables(path):
    check_tables()
    p, s = initial_tables()
    boxes = "\n".join(f"    {{{{  // S{n}\n{_words_cpp(box, '        ')}\n    }}}}," for n, box in enumerate(s))
    path.write_text(f"""\
// Generated by tools/cipher/blowfish_reference.py from pi's hexadecimal digits; do not edit by hand.
#include "toolbox/BlowfishTables.h"

namespace toolbox {{

// clang-format off
const BlowfishPArray kBlowfishInitialP = {{
{_words_cpp(p, '    ')}
}};

const BlowfishSBoxes kBlowfishInitialS = {{{{
{boxes}
}}}};
// clang-format on

}}  // namespace toolbox
""")


KEYS = {
    "zeroKey": bytes(16),
    "countingKey": bytes.fromhex("0123456789ABCDEFFEDCBA9876543210"),
    "mixedKey": bytes.fromhex("F0E1D2C3B4A5968778695A4B3C2D1E0F"),
}

BLOCKS = ["0000000000000000", "FFFFFFFFFFFFFFFF", "0123456789ABCDEF", "6B7661646416F706"]

TEXTS = ["", "zulk", "kvaddo", "1234567", "12345678", "Räksmörgås", "€ och Ärligt åäö ÅÄÖ éü"]


def _hex_bytes_cpp(data):
    return '"' + "".join(f"\\x{b:02X}" for b in data) + '"'


def _u16_literal(text):
    return 'u"' + "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else f"\\u{ord(c):04X}" for c in text) + '"'


def print_vectors():
    check_tables()
    print("// Key schedule: {key, P[0], P[1], P[16], P[17], S0[0], S0[3], S3[255]}")
    for name, key in KEYS.items():
        v = Variant(key)
        picks = [v.p[0], v.p[1], v.p[16], v.p[17], v.s[0][0], v.s[0][3], v.s[3][255]]
        print(f"{{{name}, " + ", ".join(f"0x{w:08X}" for w in picks) + "},")
    print("\n// Blocks: {key, plain, cipher}")
    for name, key in KEYS.items():
        v = Variant(key)
        for block in BLOCKS:
            plain = bytes.fromhex(block)
            cipher = v.encipher_block(plain)
            assert v.decipher_block(cipher) == plain
            print(f'{{{name}, "{plain.hex().upper()}", "{cipher.hex().upper()}"}},')
    print("\n// Texts: {key, plain, Base64 of the enciphered text}")
    for name, key in KEYS.items():
        v = Variant(key)
        for text in TEXTS:
            cipher = v.encipher_text(text)
            assert v.decipher_text(cipher) == text
            print(f'{{{name}, {_u16_literal(text)}, "{cipher}"}},')


def main(argv):
    command = argv[1] if len(argv) > 1 else "check"
    if command == "tables":
        repo = pathlib.Path(__file__).resolve().parents[2]
        write_tables(pathlib.Path(argv[2]) if len(argv) > 2 else repo / "toolbox" / "BlowfishTables.cpp")
    elif command == "vectors":
        print_vectors()
    elif command == "check":
        check_tables()
        print(f"tables proven: P[0]=0x243F6A88, P[1]=0x85A308D3, {len(TEXTBOOK_VECTORS)} textbook vectors")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
