#include "platform/CommandLine.h"

namespace platform {

UString commandLineArgument(UStringView argument) {
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == UStringView::npos) return UString(argument);
    UString quoted = u"\"";
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows: in front of one they are doubled, and the quote escaped.
        const std::size_t written = c == u'"' ? 2 * backslashes + 1 : backslashes;
        quoted.append(written, u'\\');
        quoted.push_back(c);
        backslashes = 0;
    }
    // The closing quote follows the last backslashes, which must therefore be doubled too.
    quoted.append(2 * backslashes, u'\\');
    quoted.push_back(u'"');
    return quoted;
}

}  // namespace platform
