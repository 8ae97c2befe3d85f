// Windows' atom rules, shared by the global atom table and the registered window messages (Windows keeps those in
// a table of their own with the same rules, so each gets its own AtomTable).
//
// - A name has 1..255 UTF-16 characters; an empty or longer name gives no atom.
// - "#" followed by decimal digits only names an integer atom: its value when it is 1..0xBFFF, no atom otherwise.
//   Integer atoms are never stored; "#", "#12a" or "# 12" are ordinary names.
// - Other names are string atoms, numbered from 0xC000 (the lowest number free), looked up without regard to case
//   and kept with the letter case of their first addition; each addition counts a reference.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "platform/Text.h"

namespace platform {

class AtomTable {
public:
    static constexpr std::uint16_t kFirstStringAtom = 0xC000;
    static constexpr std::size_t kMaxNameLength = 255;

    // The atom for `name` with one more reference; 0 when the name cannot be an atom or the table is full.
    std::uint16_t add(UStringView name);
    // Drops one reference and removes the name with the last. Integer atoms are accepted and change nothing;
    // false for a number that is neither an integer atom nor in the table.
    bool release(std::uint16_t atom);
    // The stored name, or "#" and the decimal value for an integer atom; nothing for 0 and unknown numbers.
    std::optional<UString> name(std::uint16_t atom) const;
    // Whether `atom` is a string atom in the table now.
    bool holds(std::uint16_t atom) const;
    // String atoms in the table, each name once whatever its count.
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        UString name;
        int references = 0;
    };
    std::map<std::uint16_t, Entry> entries_;
    std::map<UString, std::uint16_t> numbersByKey_;  // keyed by the upper-cased name
    std::set<std::uint16_t> freed_;
    std::uint32_t neverUsed_ = kFirstStringAtom;
};

}  // namespace platform
