/*
 * Turns "--name=value" options into ServerOptions, from the command line at the start and from the
 * control file at each request. applyOption splits an option at its first "=", refuses the
 * start-only options after the start, and dispatches on the name. number and behaviour check
 * values and raise std::invalid_argument. withControlFile applies the control file's lines over a
 * copy, so the start options stay as they were from one request to the next.
 */
#include "tools/update-server/ServerOptions.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "platform/Text.h"

namespace updateserver {
namespace {

// The whole value must be digits: "", "12x", "-1" and anything beyond an int are refused.
int number(std::string_view name, std::string_view value) {
    int result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc() || end != value.data() + value.size() || result < 0) {
        throw std::invalid_argument(std::string(name) + ": not a number: " + std::string(value));
    }
    return result;
}

// "reply", "silent", "invalid", "error=<code and text>", and for the two requests that allow them "fetching" and
// "cut".
Behaviour behaviour(std::string_view name, std::string_view value, bool allowsFetching, bool allowsCut) {
    if (value == "reply") return {Answer::Reply, {}};
    if (value == "silent") return {Answer::Silent, {}};
    if (value == "invalid") return {Answer::InvalidInput, {}};
    // "error=" with nothing after it falls through and is refused; "error=213 Avbrutet" keeps "213
    // Avbrutet" as the error text.
    if (value.substr(0, 6) == "error=" && value.size() > 6) return {Answer::Error, std::string(value.substr(6))};
    if (allowsFetching && value == "fetching") return {Answer::Fetching, {}};
    if (allowsCut && value == "cut") return {Answer::Cut, {}};
    throw std::invalid_argument(std::string(name) + ": no such answer: " + std::string(value));
}

}  // namespace

std::string fileNameKey(std::string_view name) {
    return platform::toUtf8(platform::upperCase(platform::fromUtf8(name)));
}

void applyOption(ServerOptions& options, std::string_view option, bool atStart) {
    // Split at the first "=", so "--version=A=1.0" keeps "A=1.0" as the value. Without "=" the
    // value is empty, which --port rejects and --folder leaves empty for parseCommandLine to
    // refuse.
    const std::size_t equals = option.find('=');
    const std::string_view name = option.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
    const bool startOnly =
        name == "--folder" || name == "--port" || name == "--port-file" || name == "--log" || name == "--control";
    // Checked before the name is handled, so a control-file line such as "--port=80" fails even
    // with a good value.
    if (startOnly && !atStart) throw std::invalid_argument(std::string(name) + " is given only at the start");

    if (name == "--folder") {
        options.folder = value;
    } else if (name == "--port") {
        options.port = number(name, value);
    } else if (name == "--port-file") {
        options.portFile = value;
    } else if (name == "--log") {
        options.logFile = value;
    } else if (name == "--control") {
        options.controlFile = value;
    } else if (name == "--server-version") {
        options.serverVersion = value;
    } else if (name == "--version") {
        // The last "=" splits, so the name may hold "=" and the version may not: "a=b.exe=1.0"
        // gives "a=b.exe" and "1.0". A split at 0 means an empty name.
        const std::size_t split = value.rfind('=');
        if (split == std::string_view::npos || split == 0) {
            throw std::invalid_argument("--version: give NAME=VERSION: " + std::string(value));
        }
        // A later entry for the same name, in any case, overwrites the earlier one.
        options.versions[fileNameKey(value.substr(0, split))] = value.substr(split + 1);
    } else if (name == "--on-server-version") {
        options.onServerVersion = behaviour(name, value, false, false);
    } else if (name == "--on-new-version") {
        options.onNewVersion = behaviour(name, value, true, false);
    } else if (name == "--on-new-client") {
        options.onNewClient = behaviour(name, value, false, true);
    } else if (name == "--fetching-code") {
        if (value != "209" && value != "210") throw std::invalid_argument("--fetching-code: 209 or 210");
        options.fetchingCode = value;
    } else if (name == "--fetching-ms") {
        options.fetchingMs = number(name, value);
    } else if (name == "--piece-size") {
        // number never returns a negative, so the cast cannot wrap.
        options.pieceSize = static_cast<std::size_t>(number(name, value));
    } else if (name == "--piece-delay-ms") {
        options.pieceDelayMs = number(name, value);
    } else if (name == "--wrap" && equals == std::string_view::npos) {
        options.wrap = true;
    } else {
        throw std::invalid_argument("unknown option: " + std::string(option));
    }
}

ServerOptions parseCommandLine(int argc, char** argv) {
    ServerOptions options;
    // argv[0], the program itself, is skipped.
    for (int i = 1; i < argc; ++i) applyOption(options, argv[i], true);
    if (options.folder.empty()) throw std::invalid_argument("--folder is required");
    return options;
}

ServerOptions withControlFile(const ServerOptions& options) {
    ServerOptions result = options;
    if (options.controlFile.empty()) return result;
    // A file that cannot be opened reads no lines and changes nothing.
    std::ifstream file(options.controlFile);
    std::string line;
    while (std::getline(file, line)) {
        // Written under Wine as well: a byte-order mark and carriage returns are allowed.
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Only trailing spaces are trimmed, so a line with leading spaces is taken as an unknown
        // option.
        if (line.empty() || line[0] == '#') continue;
        applyOption(result, line, false);
    }
    return result;
}

std::string usage() {
    return "update-server --folder=DIR [--port=N] [--port-file=FILE] [--log=FILE] [--control=FILE] [answers]\n"
           "answers (also one a line in the control file, read again at each request):\n"
           "  --server-version=TEXT        the server's own version (4.00.0)\n"
           "  --version=NAME=TEXT          a served file's version, over its version resource\n"
           "  --on-server-version=reply|silent|invalid|error=TEXT\n"
           "  --on-new-version=reply|silent|invalid|error=TEXT|fetching\n"
           "  --on-new-client=reply|silent|invalid|error=TEXT|cut\n"
           "  --fetching-code=210|209 --fetching-ms=N   fetching: that error, N ms later 212\n"
           "  --piece-size=N --piece-delay-ms=N         the file in writes of N bytes\n"
           "  --wrap                       text replies wrapped in #DATASTART# ... #DATAEND#\n";
}

}  // namespace updateserver
