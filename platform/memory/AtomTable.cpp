#include "platform/memory/AtomTable.h"

namespace platform {

namespace {

// "#nnn": the integer atom it names (0 when the value is out of range), or nothing when it is an ordinary name.
std::optional<std::uint16_t> integerAtom(UStringView name) {
    if (name.size() < 2 || name[0] != u'#') return std::nullopt;
    std::uint32_t value = 0;
    for (char16_t c : name.substr(1)) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // Saturate: any value past the range is as invalid as the first one past it.
        value = value >= AtomTable::kFirstStringAtom ? value : value * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    if (value == 0 || value >= AtomTable::kFirstStringAtom) return std::uint16_t{0};
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::uint16_t AtomTable::add(UStringView name) {
    if (name.empty() || name.size() > kMaxNameLength) return 0;
    if (const auto integer = integerAtom(name)) return *integer;

    const UString key = upperCase(name);
    if (const auto found = numbersByKey_.find(key); found != numbersByKey_.end()) {
        ++entries_[found->second].references;
        return found->second;
    }
    // Windows hands out freed numbers again; taking the lowest free one keeps the numbering predictable. Every
    // freed number lies below the first never used, so the lowest freed one is the lowest free.
    std::uint16_t atom = 0;
    if (!freed_.empty()) {
        atom = *freed_.begin();
        freed_.erase(freed_.begin());
    } else if (neverUsed_ <= 0xFFFF) {
        atom = static_cast<std::uint16_t>(neverUsed_++);
    } else {
        return 0;
    }
    entries_[atom] = Entry{UString(name), 1};
    numbersByKey_[key] = atom;
    return atom;
}

bool AtomTable::release(std::uint16_t atom) {
    if (atom < kFirstStringAtom) return true;
    const auto found = entries_.find(atom);
    if (found == entries_.end()) return false;
    if (--found->second.references == 0) {
        numbersByKey_.erase(upperCase(found->second.name));
        entries_.erase(found);
        freed_.insert(atom);
    }
    return true;
}

std::optional<UString> AtomTable::name(std::uint16_t atom) const {
    if (atom == 0) return std::nullopt;
    if (atom < kFirstStringAtom) return u"#" + intToText(atom);
    const auto found = entries_.find(atom);
    if (found == entries_.end()) return std::nullopt;
    return found->second.name;
}

bool AtomTable::holds(std::uint16_t atom) const {
    return entries_.count(atom) != 0;
}

}  // namespace platform
