// The parts of an OLE DB connection string the toolbox reads and writes: "Key=value" pairs found by plain text
// search, the key with its letter case, at its first occurrence, the value running to a terminator.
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

// The text after the first occurrence of `key`, cut before the first `terminator` after it; empty text when `key`
// does not occur. The key is matched with its letter case, so "user id=" is not "User ID=".
UString MVGetConnectionValue(UStringView connectionString, UStringView key, UStringView terminator);

// Sets the value of `key` in place: an occurring key gets `value` in place of its old one (the rest from the first
// `terminator` after the key stays); an absent key is appended as ";" + key + value, unless `value` is empty, which
// changes nothing.
void MVSetConnectionValue(UString& connectionString, UStringView key, UStringView terminator, UStringView value);

// Whether the string asks for Windows authentication: its upper-cased text holds "INTEGRATED SECURITY=SSPI".
bool asksForWindowsAuthentication(UStringView connectionString);

// Fills the catalogue, data source, user name and password of `parts` from the string (terminator ";"), each read
// by MVGetConnectionValue; SQLProcessID is left as it is.
void readConnectionParts(UStringView connectionString, TDBConnection& parts);

// `value` as an OLE DB connection string must carry it to mean exactly that text: as it is when it is plain, in
// double quotes (inner ones doubled) when it holds a ";", begins with a quote or has blanks at either end. Used for
// the credentials that come from outside a DataProvider file, so that a password such as "a;Data Source=x" stays a
// password instead of adding keys of its own.
UString oleDbValue(UStringView value);

}  // namespace toolbox
