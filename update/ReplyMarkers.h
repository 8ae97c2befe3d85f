// The update server's markers and tags as they travel: Windows-1252 bytes, in which "¤" is the single byte A4.
#pragma once

#include <string_view>

namespace update {

// A wrapped reply: it may come in several reads.
inline constexpr std::string_view kDataStart = "#DATASTART#";
inline constexpr std::string_view kDataEnd = "#DATAEND#";
// The end marker is followed by exactly two more characters, which go with it.
inline constexpr std::size_t kDataEndWithTrail = kDataEnd.size() + 2;

inline constexpr std::string_view kNewClientTag = "\xA4RETNEWCLIENT:";
inline constexpr std::string_view kNewClientClose = ":RETNEWCLIENT\xA4";
inline constexpr std::string_view kNewVersionTag = "\xA4RETNEWVERSION:";
inline constexpr std::string_view kNewVersionClose = ":RETNEWVERSION\xA4";
inline constexpr std::string_view kServerVersionTag = "\xA4RETSERVERVERSION:";
inline constexpr std::string_view kServerVersionClose = ":RETSERVERVERSION\xA4";
inline constexpr std::string_view kErrorTag = "ERROR:";
// What an old server answers to a request it does not know; it counts as the server version below.
inline constexpr std::string_view kInvalidInput = "Invalid input!";
inline constexpr char16_t kOldServerVersion[] = u"1.26.0";

}  // namespace update
