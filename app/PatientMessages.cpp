#include "app/PatientMessages.h"

#include "app/RecordSystemControl.h"
#include "app/SingleInstance.h"
#include "platform/Platform.h"

namespace app {

namespace {

PatientMessageIds& ids() {
    static PatientMessageIds registered;
    return registered;
}

constexpr std::size_t kMaxAtomName = 255;

}  // namespace

const PatientMessageIds& patientMessages() { return ids(); }

void registerPatientMessages() {
    auto& desktop = platform::desktop();
    ids().SET_ACTIVE_FLIK = desktop.registerWindowMessage(u"SET_ACTIVE_FLIK");
    ids().SET_ACTIVE_PATIENT = desktop.registerWindowMessage(u"SET_ACTIVE_PATIENT");
    ids().SET_ACTIVE_PERSONNR = desktop.registerWindowMessage(u"SET_ACTIVE_PERSONNR");
}

bool travelsAsAtom(const UString& text) { return text.compare(u" ") > 0 && text.size() <= kMaxAtomName; }

void sendTextAsAtom(platform::WindowHandle window, platform::MessageId message, platform::WParam wParam,
                    platform::LParam defaultLParam, const UString& text) {
    auto& desktop = platform::desktop();
    if (!travelsAsAtom(text)) {
        desktop.sendMessage(window, message, wParam, defaultLParam);
        return;
    }
    const platform::Atom atom = desktop.globalAddAtom(text);
    if (atom != 0) {
        desktop.sendMessage(window, message, wParam, static_cast<platform::LParam>(atom));
    }
    // Deleted also when no atom was obtained, as the hand-over has always done; deleting atom 0 is harmless.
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
