// What the stand-in update server serves and how it answers. Given on the command line at its start; the answers
// can be changed while it runs through a control file of the same options, one a line, read again at each request,
// so that one server serves a whole run of tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace updateserver {

// How the server answers one kind of request.
enum class Answer {
    Reply,         // the protocol's reply (the version, or the file)
    Silent,        // nothing at all; the connection stays open
    InvalidInput,  // "Invalid input!", as a server older than the request answers
    Error,         // "ERROR: " and the behaviour's error text ("213 Avbrutet")
    Fetching,      // the version request only: an error with the fetching code, later 212, then the reply to a re-ask
    Cut,           // the file request only: the start of the file, then the connection is closed
};

struct Behaviour {
    Answer answer = Answer::Reply;
    std::string errorText;  // UTF-8, code first
};

struct ServerOptions {
    // Fixed at the start.
    std::filesystem::path folder;  // the files served, by name
    int port = 0;                  // 0: the system chooses one (see portFile)
    std::filesystem::path portFile;
    std::filesystem::path logFile;
    std::filesystem::path controlFile;

    // Also from the control file.
    std::string serverVersion = "4.00.0";
    std::map<std::string, std::string> versions;  // fileNameKey -> version text, over the file's own
    Behaviour onServerVersion;
    Behaviour onNewVersion;
    Behaviour onNewClient;
    std::string fetchingCode = "210";
    int fetchingMs = 1000;      // from the fetching error to 212
    std::size_t pieceSize = 0;  // the enciphered file in writes of this many bytes; 0: one write
    int pieceDelayMs = 0;       // pause between two pieces
    bool wrap = false;          // text replies wrapped in "#DATASTART#" ... "#DATAEND#"
};

// A file name (UTF-8) as the versions are kept: in upper case, as Windows compares file names.
std::string fileNameKey(std::string_view name);

// Applies one option ("--on-new-version=fetching"). `atStart` allows the options fixed at the start. Raises
// std::invalid_argument with a message for an unknown option or value.
void applyOption(ServerOptions& options, std::string_view option, bool atStart);

ServerOptions parseCommandLine(int argc, char** argv);

// The options with the control file's lines applied over them (blank lines and lines starting with "#" skipped).
// A missing control file changes nothing; a wrong line raises std::invalid_argument.
ServerOptions withControlFile(const ServerOptions& options);

std::string usage();

}  // namespace updateserver
