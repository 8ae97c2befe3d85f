// The three window messages the floater shares with other floaters and with Tessel32, and the sending of a text
// to another program as a global atom in lParam.
#pragma once

#include "platform/Desktop.h"
#include "platform/Text.h"

namespace app {

using platform::UString;

// Registered message numbers, valid for the whole run once registerPatientMessages() has run (0 before).
struct PatientMessageIds {
    platform::MessageId SET_ACTIVE_FLIK = 0;
    platform::MessageId SET_ACTIVE_PATIENT = 0;
    platform::MessageId SET_ACTIVE_PERSONNR = 0;
};
const PatientMessageIds& patientMessages();

// Registers SET_ACTIVE_FLIK, SET_ACTIVE_PATIENT and SET_ACTIVE_PERSONNR, in this order, and keeps their numbers.
void registerPatientMessages();

enum class PatientMessageTarget {
    OtherFloater,  // the running floater found by ForwardToRunningInstance (OtherFloaterWindow)
    RecordSystem,  // Tessel32, found anew for every message and started when asked (RecordSystemControl.h)
};

// Whether a text travels as a global atom: only texts that compare above a single blank in an ordinal comparison
// of UTF-16 code units do, and only when they fit an atom name (255 characters). A longer text is sent like no
// text, with the default lParam: cut to 255 characters it could name another patient than the one meant, while a
// missing text is ignored by every receiver.
bool travelsAsAtom(const UString& text);

// Sends `message` synchronously to `window`, with `text` as a global atom in lParam when it travels as one (the
// atom lives only for the call), otherwise with `defaultLParam`. When no atom can be added, nothing is sent. A
// receiver that hangs, or does not answer in time, is given up on (toolbox/PeerMessages.h): the call returns as when
// there is no such window.
void sendTextAsAtom(platform::WindowHandle window, platform::MessageId message, platform::WParam wParam,
                    platform::LParam defaultLParam, const UString& text);

// The floater's sending operation: finds the target's window and hands the text over as above. `startIfMissing`
// asks for the target program to be started when it is not running; it has no meaning for another floater.
// Nothing is reported: a target that is not there simply receives nothing.
void SendPatientMessage(PatientMessageTarget kind, platform::MessageId message, platform::WParam wParam,
                        platform::LParam lParam, const UString& text, bool startIfMissing);

}  // namespace app
