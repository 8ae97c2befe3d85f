#include "app/PatientMessages.h"

#include "app/RecordSystemControl.h"
#include "app/SingleInstance.h"
#include "platform/Platform.h"
#include "toolbox/PeerMessages.h"

namespace app {

namespace {

PatientMessageIds& ids() {
    static PatientMessageIds registered;
    return registered;
}

constexpr std::size_t kMaxAtomName = 255;

}  // namespace

const PatientMessageIds& patientMessages() {
    return ids();
}

void registerPatientMessages() {
    auto& desktop = platform::desktop();
    ids().SET_ACTIVE_FLIK = desktop.registerWindowMessage(u"SET_ACTIVE_FLIK");
    ids().SET_ACTIVE_PATIENT = desktop.registerWindowMessage(u"SET_ACTIVE_PATIENT");
    ids().SET_ACTIVE_PERSONNR = desktop.registerWindowMessage(u"SET_ACTIVE_PERSONNR");
}

bool travelsAsAtom(const UString& text) {
    return text.compare(u" ") > 0 && text.size() <= kMaxAtomName;
}

void sendTextAsAtom(platform::WindowHandle window, platform::MessageId message, platform::WParam wParam,
                    platform::LParam defaultLParam, const UString& text) {
    auto& desktop = platform::desktop();
    // A receiver that hangs or does not answer in time is treated as one that is not there: nothing is reported.
    if (!travelsAsAtom(text)) {
        toolbox::sendToPeer(window, message, wParam, defaultLParam);
        return;
    }
    const platform::Atom atom = desktop.globalAddAtom(text);
    if (atom != 0) {
        toolbox::sendToPeer(window, message, wParam, static_cast<platform::LParam>(atom));
    }
    // Deleted also when no atom was obtained, as the hand-over has always done; deleting atom 0 is harmless. Also
    // deleted when the receiver did not answer: an atom kept for a receiver that may never come back would stay in
    // the table for the rest of the session, while one that takes the message later finds no text (or, should the
    // number have been given out again meanwhile, a text that is not a patient's number).
    desktop.globalDeleteAtom(atom);
}

void SendPatientMessage(PatientMessageTarget kind, platform::MessageId message, platform::WParam wParam,
                        platform::LParam lParam, const UString& text, bool startIfMissing) {
    switch (kind) {
        case PatientMessageTarget::OtherFloater:
            sendTextAsAtom(OtherFloaterWindow(), message, wParam, lParam, text);
            return;
        case PatientMessageTarget::RecordSystem:
            sendToRecordSystem(message, wParam, lParam, text, startIfMissing);
            return;
    }
}

}  // namespace app
