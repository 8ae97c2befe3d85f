// Driving Tessel32, the record system: finding its windows, bringing it forward, sending it a patient, and starting
// it with the patient on its command line when it is not running.
#pragma once

#include "platform/Desktop.h"
#include "platform/Text.h"

namespace app {

using platform::UString;

// The number as last handed to RefreshPatient, after an optional "pnr=" prefix was removed and before a hyphen was
// added. Process-wide because the sending operation starts Tessel32 with it, whichever handler asked for the send.
UString& RequestedPersonnr();

// Tessel32's command line: "PNR=" and the number as one argument (in double quotes, with its quotes escaped, when
// it holds a blank or a quote; a plain number stays "PNR=19121212-1212"), then the setting TesselStartParameters
// as it is stored. An unset (absent or blank) setting reads as "ERROR" from the store; that word is not a parameter
// anyone wrote, so it adds nothing, and the command line is then the number's argument alone.
UString TesselCommandLine(const UString& requestedPersonnr);

// The record-system target of SendPatientMessage: restores Tessel32 when minimised or brings it to the top, and
// sends the message to the first "TPagesDlg" window (found anew for every message; none means the message goes
// nowhere). When Tessel32 is not running and `startIfMissing` is set, starts "tessel32.exe" from the program folder
// through the shell, when the file is there.
void sendToRecordSystem(platform::MessageId message, platform::WParam wParam, platform::LParam lParam,
                        const UString& text, bool startIfMissing);

}  // namespace app
