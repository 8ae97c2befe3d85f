#include "toolbox/TextHelpers.h"

#include <algorithm>
#include <array>

namespace toolbox {

UString TokenAt(UStringView text, int index, char16_t separator) {
    UString record(text);
    // The appended separator closes the last field, so every field ends at a separator.
    record.push_back(separator);

    std::size_t start = 0;
    int passed = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (passed == index) {
            start = i;
            break;
        }
        if (record[i] == separator) ++passed;
    }
    const std::size_t end = record.find(separator, start);
    return platform::trimmed(UStringView(record).substr(start, end - start));
}

bool MVIsIPAddress(UStringView text) {
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        // The fourth part ends at a further dot or at the end; what follows that dot is someone else's
        // business.
        std::size_t end = text.find(u'.', pos);
        if (end == UStringView::npos) {
            if (part < 3) return false;
            end = text.size();
        }
        const UStringView number = text.substr(pos, end - pos);
        if (number.empty()) return false;
        const auto value = platform::parseInt(number);
        if (!value || *value < 0 || *value > 255) return false;
        pos = end + 1;
    }
    return true;
}

UString WithoutSeparators(UStringView text) {
    static constexpr std::array<char16_t, 8> kSeparators = {u'\t', u'\n', u'\r', u'!', u'&', u'-', u'/', u'\\'};
    UString out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (std::find(kSeparators.begin(), kSeparators.end(), c) == kSeparators.end()) out.push_back(c);
    }
    return out;
}

}  // namespace toolbox
