#include "platform/data/ConnectionStringPairs.h"

#include <optional>

namespace data {

namespace {

// The position just past an enclosed value that opens at `open` with `opening` and closes with `closing` (a doubled
// closing character stands for one); `inner`, when given, receives the enclosed text with the doubling undone.
std::size_t pastEnclosed(UStringView text, std::size_t open, char16_t closing, UString* inner) {
    std::size_t at = open + 1;
    while (at < text.size()) {
        if (text[at] == closing) {
            if (at + 1 < text.size() && text[at + 1] == closing) {
                if (inner) inner->push_back(closing);
                at += 2;
                continue;
            }
            return at + 1;
        }
        if (inner) inner->push_back(text[at]);
        ++at;
    }
    return at;  // never closed: the value runs to the end of the text
}

std::size_t skipBlanks(UStringView text, std::size_t at) {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
    return at;
}

std::size_t separatorFrom(UStringView text, std::size_t at) {
    const std::size_t separator = text.find(u';', at);
    return separator == UStringView::npos ? text.size() : separator;
}

// Both syntaxes differ only in what encloses a value and in what the reader keeps of an enclosed one.
template <typename Enclosure>
std::vector<ConnectionStringPair> readPairs(UStringView text, Enclosure enclosure) {
    std::vector<ConnectionStringPair> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = at;
        const std::size_t equals = text.find(u'=', at);
        const std::size_t separator = separatorFrom(text, at);
        if (equals == UStringView::npos || equals > separator) {
            at = separator + 1;  // a part without "=" carries nothing
            continue;
        }
        ConnectionStringPair pair;
        pair.key = platform::trimmed(text.substr(begin, equals - begin));
        pair.begin = begin;
        pair.valueBegin = equals + 1;
        const std::size_t start = skipBlanks(text, pair.valueBegin);
        std::size_t end = separatorFrom(text, pair.valueBegin);
        if (start < text.size()) {
            if (const auto closed = enclosure(text, start, pair)) end = separatorFrom(text, *closed);
        }
        pair.valueEnd = end;
        if (!pair.quoted) pair.value = UString(text.substr(pair.valueBegin, end - pair.valueBegin));
        if (!pair.key.empty()) pairs.push_back(std::move(pair));
        at = end + 1;
    }
    return pairs;
}

// `value` between `open` and `close`, with each `close` inside doubled: how both string forms write a value that
// would otherwise be read differently.
UString enclosed(UStringView value, char16_t open, char16_t close) {
    UString text(1, open);
    for (char16_t c : value) {
        text.push_back(c);
        if (c == close) text.push_back(close);
    }
    text.push_back(close);
    return text;
}

}  // namespace

std::vector<ConnectionStringPair> oleDbPairs(UStringView text) {
    return readPairs(text,
                     [](UStringView t, std::size_t start, ConnectionStringPair& pair) -> std::optional<std::size_t> {
                         if (t[start] != u'"' && t[start] != u'\'') return std::nullopt;
                         pair.quoted = true;
                         return pastEnclosed(t, start, t[start], &pair.value);
                     });
}

std::vector<ConnectionStringPair> odbcPairs(UStringView text) {
    return readPairs(text,
                     [](UStringView t, std::size_t start, ConnectionStringPair& pair) -> std::optional<std::size_t> {
                         if (t[start] != u'{') return std::nullopt;
                         pair.quoted = true;
                         const std::size_t past = pastEnclosed(t, start, u'}', nullptr);
                         pair.value = UString(t.substr(pair.valueBegin, separatorFrom(t, past) - pair.valueBegin));
                         return past;
                     });
}

UString oleDbValue(UStringView value) {
    const bool blankAtEnd = !value.empty() && (value.front() <= u' ' || value.back() <= u' ');
    const bool startsQuoted = !value.empty() && (value.front() == u'"' || value.front() == u'\'');
    if (value.find(u';') == UStringView::npos && !blankAtEnd && !startsQuoted) return UString(value);
    return enclosed(value, u'"', u'"');
}

UString odbcValue(UStringView value) {
    const bool plain = value.find_first_of(u"[]{}(),;?*=!@") == UStringView::npos &&
                       (value.empty() || (value.front() > u' ' && value.back() > u' '));
    if (plain) return UString(value);
    return enclosed(value, u'{', u'}');
}

}  // namespace data
