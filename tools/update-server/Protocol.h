// The update server's side of the wire: requests taken out of the bytes a client sends, and replies laid out as the
// suite's programs expect them. Everything here is Windows-1252 bytes; "¤" is the single byte A4.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace updateserver {

inline constexpr char kTagMark = '\xA4';  // "¤" in Windows-1252
inline constexpr std::string_view kInvalidInput = "Invalid input!";

// One request: "¤" kind ":" fields ":" kind "¤", for example "¤GETNEWVERSION:KalvexFloater.exe:PC7:0:GETNEWVERSION¤"
// gives the kind "GETNEWVERSION" and the fields {"KalvexFloater.exe", "PC7", "0"}. A message between two "¤" that
// is not laid out so comes back with an empty kind.
struct Request {
    std::string kind;
    std::vector<std::string> fields;
};

// Collects what a client sends, however it is split into reads, and hands out its requests one by one.
class RequestReader {
public:
    void append(std::string_view bytes) { buffer_ += bytes; }
    // The next whole message, or nothing until more bytes come. Bytes before a message's opening "¤" are dropped.
    std::optional<Request> next();

private:
    std::string buffer_;
};

// "¤" tag ":" value ":" tag "¤"; wrapped when asked.
std::string textReply(std::string_view tag, std::string_view value, bool wrap);
// "ERROR: " and the code with its text; wrapped when asked.
std::string errorReply(std::string_view codeAndText, bool wrap);

// A file's reply in the three parts that must reach the client in separate reads: the opening markers, the
// enciphered file (which may itself come in pieces), and the closing tag with the end marker and its two
// characters, which must come together.
struct FileReply {
    std::string opening;
    std::string payload;
    std::string closing;
};
FileReply fileReply(std::string payload);

}  // namespace updateserver
