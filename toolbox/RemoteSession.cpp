#include "toolbox/RemoteSession.h"

#include <optional>

#include "platform/Error.h"
#include "platform/Platform.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"

namespace toolbox {

bool MVIsRemoteSession() {
    return platform::systemInfo().isRemoteSession();
}

UString MVGetComputerName() {
    return platform::systemInfo().computerName();
}

UString MVGetClientComputerName() {
    if (!MVIsRemoteSession()) return MVGetComputerName();
    auto& system = platform::systemInfo();

    // A failing query only moves on to the next source; the errors are kept for the one case worth a box.
    std::optional<UString> citrixError;
    try {
        const std::optional<UString> name = system.citrixClientName();
        if (name && !platform::trimmed(*name).empty()) return *name;
    } catch (const std::exception& error) {
        citrixError = errorText(error);
    }

    try {
        return system.terminalServicesClientName().value_or(UString());
    } catch (const std::exception& error) {
        if (citrixError) {
            MVShowError(u"Det gick inte att hämta datornamnet i fjärrsessionen!\r\rCitrix: " + *citrixError +
                        u"\rTerminalServer: " + errorText(error));
        }
    }
    return UString();
}

}  // namespace toolbox
