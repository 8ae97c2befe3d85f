#include "tools/update-server/Protocol.h"

namespace updateserver {
namespace {

constexpr std::string_view kDataStart = "#DATASTART#";
// The end marker is followed by exactly two characters, which the client removes with it.
constexpr std::string_view kDataEnd = "#DATAEND#\r\n";

std::string tagged(std::string_view tag, bool closing) {
    return closing ? ":" + std::string(tag) + kTagMark : kTagMark + std::string(tag) + ":";
}

std::string wrappedIf(std::string reply, bool wrap) {
    return wrap ? std::string(kDataStart) + reply + std::string(kDataEnd) : reply;
}

Request parse(std::string_view message) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = message.find(':', start);
        parts.emplace_back(message.substr(start, colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (parts.size() < 2 || parts.front().empty() || parts.front() != parts.back()) return {};
    return Request{parts.front(), std::vector<std::string>(parts.begin() + 1, parts.end() - 1)};
}

}  // namespace

std::optional<Request> RequestReader::next() {
    const std::size_t opening = buffer_.find(kTagMark);
    if (opening == std::string::npos) {
        buffer_.clear();
        return std::nullopt;
    }
    const std::size_t closing = buffer_.find(kTagMark, opening + 1);
    if (closing == std::string::npos) {
        buffer_.erase(0, opening);
        return std::nullopt;
    }
    const Request request = parse(std::string_view(buffer_).substr(opening + 1, closing - opening - 1));
    buffer_.erase(0, closing + 1);
    return request;
}

std::string textReply(std::string_view tag, std::string_view value, bool wrap) {
    return wrappedIf(tagged(tag, false) + std::string(value) + tagged(tag, true), wrap);
}

std::string errorReply(std::string_view codeAndText, bool wrap) {
    return wrappedIf("ERROR: " + std::string(codeAndText), wrap);
}

FileReply fileReply(std::string payload) {
    return FileReply{std::string(kDataStart) + tagged("RETNEWCLIENT", false), std::move(payload),
                     tagged("RETNEWCLIENT", true) + std::string(kDataEnd)};
}

}  // namespace updateserver
