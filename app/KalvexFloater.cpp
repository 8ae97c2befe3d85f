#include "app/KalvexFloater.h"

#include "app/MainUnit.h"
#include "app/SingleInstance.h"
#include "app/UnexpectedError.h"
#include "platform/ui/Application.h"
#include "toolbox/MervantaToolsForm.h"
#include "update/UpdateProgramForm.h"

namespace app {

namespace {

int runFloater() {
    if (ForwardToRunningInstance()) return 0;

    ui::Application& application = ui::application();
    // A handler that fails is shown and the floater goes on, as it does after any failure it reports itself.
    application.onException = showUnexpectedError;
    application.setTitle(u"Mervanta Kalvex-koppling");
    application.createForm<TKalvexFloaterFrm>();
    application.run();
    return 0;
}

}  // namespace

int KalvexFloater() {
    // The toolbox's hidden form and the progress application's messages exist before anything else, then the update
    // client's hidden form. A failure of the floater is shown while they still do, so that the box comes in front
    // of the progress application.
    return runWithLastResort([] {
        toolbox::ToolboxScope toolbox;
        update::UpdateScope update;
        return runWithLastResort(runFloater);
    });
}

}  // namespace app
