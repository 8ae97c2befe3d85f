// The parts of an OLE DB connection string the toolbox reads and writes: its "Key=value" pairs as the data layer
// reads them (oleDbPairs), a key matched as a whole key with its letter case, at its first occurrence. A key is
// never found in the tail of another key or inside a value, so a user name such as "a;Password=" or
// "klinikPassword=" (written in quotes where needed) stays a user name.
#pragma once

#include "platform/Text.h"

namespace toolbox {

using platform::UString;
using platform::UStringView;

// The parts of one database connection, as the program reports and completes them.
struct TDBConnection {
    UString Databasename;  // the catalogue ("Initial Catalog=")
    UString ServerName;    // the data source ("Data Source=")
    UString Username;
    UString Password;
    UString SQLProcessID;  // never filled by this program
    bool operator==(const TDBConnection&) const = default;
};

// `key` is a key with its "=" ("Initial Catalog="); `terminator` is the separator between pairs, ";" in every
// OLE DB string (anything else is a fault of the caller: std::invalid_argument).

// The value of the first pair whose key is `key`, with its letter case (blanks around the key do not count):
// unquoted and with a doubled quote made one when it was quoted, otherwise as written, blanks included. Empty
// text when no pair has that key; "user id=" is not "User ID=".
UString MVGetConnectionValue(UStringView connectionString, UStringView key, UStringView terminator);

// Sets the value of `key` (matched as MVGetConnectionValue does) in place: the first such pair gets `value` in
// place of its old one, written with oleDbValue (in quotes when it would otherwise read differently), and keeps
// its place; the rest of the string stays as it is. A pair that already holds `value` is left exactly as written.
// An absent key is appended as ";" + key + value, unless `value` is empty, which changes nothing.
void MVSetConnectionValue(UString& connectionString, UStringView key, UStringView terminator, UStringView value);

// Whether the string asks for Windows authentication: a pair whose key, in any letter case, is "Integrated
// Security" holds "SSPI" in any letter case (blanks after it do not count; before it they do, as they always have).
bool asksForWindowsAuthentication(UStringView connectionString);

// Fills the catalogue, data source, user name and password of `parts` from the string (terminator ";"), each read
// by MVGetConnectionValue; SQLProcessID is left as it is.
void readConnectionParts(UStringView connectionString, TDBConnection& parts);

}  // namespace toolbox
