// The "key=value;key=value" texts that name a connection: OLE DB's (DataProvider files) and ODBC's (what the
// driver manager is given). Both are read here into their pairs, with where each pair stands in the text, so that
// every reader and editor of a connection string agrees on where a value begins and ends, whatever the value holds.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace data {

using platform::UString;
using platform::UStringView;

// One pair of a connection string and its place in the text.
struct ConnectionStringPair {
    UString key;                 // without the blanks around it; never empty
    UString value;               // see the readers below
    bool quoted = false;         // the value was enclosed (OLE DB: in quotes; ODBC: in braces)
    std::size_t begin = 0;       // where the pair's text starts (its key, blanks included)
    std::size_t valueBegin = 0;  // just after the "="
    std::size_t valueEnd = 0;    // at the ";" that ends the pair, or at the end of the text
};

// OLE DB: pairs separated by ";". A value may be enclosed in " or ' (after blanks); it then runs to the matching
// quote, a doubled quote inside standing for one, and may hold ";" ("Password='a;b'" is the password a;b). `value`
// is the enclosed text with the quotes taken off, or else the text from the "=" to the ";" exactly as written,
// blanks included (which of them count is the reader's business). Text after a closing quote, up to the ";", is
// ignored. Parts without "=", or with nothing before it, are no pairs.
std::vector<ConnectionStringPair> oleDbPairs(UStringView text);

// ODBC: pairs separated by ";". A value may be enclosed in braces (after blanks); it then runs to the closing
// brace, a doubled "}" standing for one, and may hold ";". `value` is the text from the "=" to the ";" exactly as
// written, braces included, as a segment is passed on unchanged. Quotes mean nothing to ODBC.
std::vector<ConnectionStringPair> odbcPairs(UStringView text);

// `value` written as an OLE DB value that reads back as exactly that text: as it is when it is plain, in double
// quotes (inner ones doubled) when it holds a ";", begins with a quote or has blanks at either end. So a user name
// such as "a;Password=x" stays a user name instead of adding a key of its own.
UString oleDbValue(UStringView value);

// `value` written as an ODBC value that reads back as exactly that text: in braces, with "}" doubled, when it holds
// a character that ODBC reads as syntax or blanks at an end; otherwise as it is.
UString odbcValue(UStringView value);

}  // namespace data
