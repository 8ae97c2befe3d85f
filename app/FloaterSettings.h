// The floater's per-user settings: names, defaults and the yes/no form they are stored in.
#pragma once

#include <optional>

#include "platform/Text.h"

namespace app {

using platform::UString;

namespace settings {
inline const UString kFloaterSection = u"KalvexFloater";
inline const UString kClientSection = u"KlientSettings";

inline const UString kStayOnTop = u"StayOnTop";
inline const UString kStartMinimized = u"StartMinimized";
inline const UString kAskIfNotPatFound = u"AskIfNotPatFound";
inline const UString kShowFormOnPatByte = u"ShowFormOnPatByte";
inline const UString kChangePatInTesselRealtime = u"ChangePatInTesselRealtime";
inline const UString kFormleft = u"Formleft";
inline const UString kFormtop = u"Formtop";
inline const UString kTesselStartParameters = u"TesselStartParameters";
inline const UString kStyle = u"Style";
}  // namespace settings

// A stored yes/no: a number is yes unless it is zero, and "True"/"False" count in any letter case. Anything else
// gives nothing.
std::optional<bool> parseYesNo(const UString& text);

// Reads a yes/no setting of the floater's section. Absent, blank or unreadable values give `defaultValue`: a value
// that is neither a number nor True/False was not written by this program, and the default is what the user had
// before anything was stored.
bool readFloaterYesNo(const UString& name, bool defaultValue);

// Writes "-1" for yes and "0" for no.
void writeFloaterYesNo(const UString& name, bool value);

}  // namespace app
