// The SQL text of a query as a list of lines, as the program writes its statements; a change closes the query.
#pragma once

#include <functional>
#include <vector>

#include "platform/Text.h"

namespace data {

class SqlLines {
public:
    explicit SqlLines(std::function<void()> changed) : changed_(std::move(changed)) {}
    SqlLines(const SqlLines&) = delete;
    SqlLines& operator=(const SqlLines&) = delete;

    void Add(platform::UString line);
    void Clear();
    std::size_t Count() const { return lines_.size(); }
    const platform::UString& operator[](std::size_t index) const { return lines_.at(index); }

    // The lines joined with "\r\n"; setting it splits at "\r\n", "\n" or "\r".
    platform::UString Text() const;
    void SetText(platform::UStringView text);

private:
    std::function<void()> changed_;
    std::vector<platform::UString> lines_;
};

}  // namespace data
