// The self-update step of the floater's start-up.
#include "app/MainUnit.h"
#include "platform/Error.h"
#include "platform/ui/Application.h"
#include "toolbox/ErrorText.h"
#include "toolbox/FieldCounters.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/ProcessExit.h"
#include "toolbox/ProgressLink.h"
#include "update/ExeFileCheck.h"
#include "update/StagedCopies.h"

namespace app {

namespace {

// The site-wide switch (FIELDCOUNTERS) that lets the floaters update themselves.
constexpr char16_t kSwitchTable[] = u"Internet";
constexpr char16_t kSwitchField[] = u"AutoUppdateraTessel32";

}  // namespace

bool TKalvexFloaterFrm::updateProgram() {
    if (toolbox::MVGetFieldCounter(kSwitchTable, kSwitchField) != 1) return false;
    // The check reports its own failures; anything it still raises is shown here and the start-up goes on, as with
    // any result but 1.
    UString ownFile;
    try {
        if (update::MVCheckForNewExeFile(ownFile) != 1) return false;
    } catch (const std::exception& error) {
        toolbox::MVShowError(u"Det gick inte att uppdatera programmet!\r\r" + toolbox::errorText(error));
        return false;
    }

    // The newer copy runs: this one lets go of the database and ends at once, whatever fails on the way.
    try {
        Database1.close();
        lopnrDatabase.close();
        toolbox::MVHideProgress();
        ui::application().terminate();
    } catch (const platform::Error&) {
    }
    toolbox::MVExitProcess(update::kExitCodeRestarted);
    return true;
}

}  // namespace app
