#include "platform/data/SqlLines.h"

namespace data {

void SqlLines::Add(platform::UString line) {
    lines_.push_back(std::move(line));
    changed_();
}

void SqlLines::Clear() {
    lines_.clear();
    changed_();
}

platform::UString SqlLines::Text() const {
    platform::UString text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text.append(u"\r\n");
        text.append(lines_[i]);
    }
    return text;
}

void SqlLines::SetText(platform::UStringView text) {
    lines_.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == platform::UStringView::npos) {
            if (start < text.size()) lines_.emplace_back(text.substr(start));
            break;
        }
        lines_.emplace_back(text.substr(start, end - start));
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    changed_();
}

}  // namespace data
