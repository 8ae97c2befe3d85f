// The record database's own credentials, stored enciphered in its user table MERVANTAUSER, for DataProvider files
// that hold no user name or password of their own.
#pragma once

#include "platform/Text.h"
#include "toolbox/ConnectionValues.h"

namespace toolbox {

using platform::UString;

// The OLE DB strings of the two connection attempts that read the user table: first with Windows authentication,
// then with the given login. Values are written with oleDbValue (ConnectionStringPairs.h), so that a login cannot
// add keys of its own.
UString userTableWindowsConnectionString(const UString& provider, const TDBConnection& parts);
UString userTableLoginConnectionString(const UString& provider, const TDBConnection& parts, const UString& userName,
                                       const UString& password);

// Sets parts.Username and parts.Password from the first row of "SELECT * FROM MERVANTAUSER" (columns MVUSERNAME and
// MVPASSWORD, deciphered with the shared cipher MVCipher), read on a connection of its own to the catalogue and
// data source of `parts` with the OLE DB provider `provider`: Windows authentication first, then the login
// `userName`/`password`. Whatever fails (either connection, a missing table or column, no row, a text that cannot
// be deciphered, no cipher) gives the fallback pair "kvaddo"/"zulk", without a message: the connection attempt
// that follows reports what is really wrong.
void readUserTableCredentials(const UString& provider, TDBConnection& parts, const UString& userName,
                              const UString& password);

}  // namespace toolbox
