#include "toolbox/MaskedConnectionString.h"

namespace toolbox {

namespace {

using platform::UString;
using platform::UStringView;

bool isPasswordKey(UStringView key) {
    const UString name = platform::trimmed(key);
    return platform::sameText(name, u"Pwd") || platform::sameText(name, u"Password");
}

// The end of the value that starts at `start`: past its closing brace or quote (a doubled one stands for itself)
// when it is enclosed, otherwise at the next ";" or the end.
std::size_t valueEnd(UStringView text, std::size_t start) {
    std::size_t at = start;
    while (at < text.size() && text[at] == u' ') ++at;
    if (at < text.size() && (text[at] == u'{' || text[at] == u'"' || text[at] == u'\'')) {
        const char16_t close = text[at] == u'{' ? u'}' : text[at];
        for (++at; at < text.size(); ++at) {
            if (text[at] != close) continue;
            if (at + 1 < text.size() && text[at + 1] == close) {
                ++at;
                continue;
            }
            ++at;
            break;
        }
    }
    const std::size_t separator = text.find(u';', at);
    return separator == UStringView::npos ? text.size() : separator;
}

}  // namespace

UString maskedConnectionString(UStringView connectionString) {
    UString shown;
    std::size_t at = 0;
    while (at < connectionString.size()) {
        const std::size_t equals = connectionString.find_first_of(u"=;", at);
        if (equals == UStringView::npos || connectionString[equals] == u';') {
            // A part without a value is kept as it is.
            const std::size_t end = equals == UStringView::npos ? connectionString.size() : equals + 1;
            shown.append(connectionString.substr(at, end - at));
            at = end;
            continue;
        }
        const UStringView key = connectionString.substr(at, equals - at);
        const std::size_t end = valueEnd(connectionString, equals + 1);
        const UStringView value = connectionString.substr(equals + 1, end - equals - 1);
        shown.append(key);
        shown.push_back(u'=');
        // An empty password has nothing to hide, and seeing that it is empty helps whoever reads the message.
        shown.append(isPasswordKey(key) && !platform::trimmed(value).empty() ? kMaskedPassword : value);
        if (end < connectionString.size()) shown.push_back(u';');
        at = end + 1;
    }
    return shown;
}

}  // namespace toolbox
