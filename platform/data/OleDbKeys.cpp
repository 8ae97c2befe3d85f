#include "platform/data/OleDbKeys.h"

#include <algorithm>

#include "platform/Error.h"

namespace data {

OleDbKeys::OleDbKeys(UStringView oleDbConnectionString)
    : pairs_(oleDbPairs(oleDbConnectionString)), handled_(pairs_.size(), false) {}

void OleDbKeys::handle(UStringView key) {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (platform::sameText(pairs_[i].key, key)) handled_[i] = true;
    }
}

std::optional<UString> OleDbKeys::take(UStringView key) {
    handle(key);
    for (auto pair = pairs_.rbegin(); pair != pairs_.rend(); ++pair) {
        if (platform::sameText(pair->key, key)) return pair->quoted ? pair->value : platform::trimmed(pair->value);
    }
    return std::nullopt;
}

std::optional<bool> OleDbKeys::takeBoolean(UStringView key) {
    const std::optional<UString> value = take(key);
    if (!value || value->empty()) return std::nullopt;
    if (platform::sameText(*value, u"True") || platform::sameText(*value, u"Yes")) return true;
    if (platform::sameText(*value, u"False") || platform::sameText(*value, u"No")) return false;
    refuse(key, *value);
    return std::nullopt;
}

std::optional<int> OleDbKeys::takeSeconds(UStringView key) {
    const std::optional<UString> value = take(key);
    if (!value || value->empty()) return std::nullopt;
    const std::optional<std::int32_t> seconds = platform::parseInt(*value);
    if (seconds && *seconds >= 0) return *seconds;
    refuse(key, *value);
    return std::nullopt;
}

void OleDbKeys::drop(UStringView key) {
    handle(key);
}

void OleDbKeys::refuse(UStringView key, UStringView value) {
    refused_.push_back(UString(key) + u"=" + UString(value));
}

void OleDbKeys::requireAllTranslated() const {
    std::vector<UString> named;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const ConnectionStringPair& pair = pairs_[i];
        const bool asksForSomething = pair.quoted ? !pair.value.empty() : !platform::trimmed(pair.value).empty();
        if (handled_[i] || !asksForSomething) continue;
        if (std::find_if(named.begin(), named.end(),
                         [&](const UString& n) { return platform::sameText(n, pair.key); }) == named.end()) {
            named.push_back(pair.key);
        }
    }
    named.insert(named.end(), refused_.begin(), refused_.end());
    if (named.empty()) return;
    UString message = u"Invalid connection string attribute: ";
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0) message.append(u", ");
        message.append(u"'").append(named[i]).append(u"'");
    }
    throw platform::Error(message);
}

}  // namespace data
