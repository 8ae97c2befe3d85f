// The pairs of a DataProvider file's OLE DB string as its provider reads them, and what the translation for ODBC
// made of each: a key that is neither translated nor known to mean nothing to an ODBC connection is reported when
// the connection is opened, never dropped unseen.
#pragma once

#include <optional>
#include <vector>

#include "platform/data/ConnectionStringPairs.h"

namespace data {

class OleDbKeys {
public:
    explicit OleDbKeys(UStringView oleDbConnectionString);

    // The value of `key` (keys compare without regard to case; of a key given twice the last counts, as OLE DB
    // has it, and the toolbox appends credentials after the file's own keys), without blanks around it unless it
    // was quoted; none when the key is absent. The key counts as translated.
    std::optional<UString> take(UStringView key);
    // take() for an OLE DB boolean: True or False (Yes and No too), in any letter case; none when the key is absent
    // or empty, and none with the value refused when it is anything else.
    std::optional<bool> takeBoolean(UStringView key);
    // take() for a number of seconds (a whole number, 0 or more); none when absent or empty, refused otherwise.
    std::optional<int> takeSeconds(UStringView key);
    // A key that changes nothing on an ODBC connection; it is left out.
    void drop(UStringView key);
    // A value of a taken key that the translation cannot carry; reported like a key that was not translated.
    void refuse(UStringView key, UStringView value);

    // Raises platform::Error "Invalid connection string attribute: 'Mode', 'Use Encryption for Data=Maybe'" (the
    // words of the SQL Server providers for a key they do not know) for every key with a value that was neither
    // taken nor dropped, by name only (its value may be a secret), and every refused value; nothing when every key
    // was dealt with. A key with an empty value asks for nothing and is never reported.
    void requireAllTranslated() const;

private:
    void handle(UStringView key);

    std::vector<ConnectionStringPair> pairs_;
    std::vector<bool> handled_;
    std::vector<UString> refused_;
};

}  // namespace data
