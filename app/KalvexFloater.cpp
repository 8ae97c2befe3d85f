#include "app/KalvexFloater.h"

#include "app/MainUnit.h"
#include "app/SingleInstance.h"
#include "platform/ui/Application.h"
#include "toolbox/MervantaToolsForm.h"

namespace app {

int KalvexFloater() {
    // The toolbox's hidden form and the progress application's messages exist before anything else.
    toolbox::ToolboxScope toolbox;
    if (ForwardToRunningInstance()) return 0;

    ui::Application& application = ui::application();
    application.setTitle(u"Mervanta Kalvex-koppling");
    application.createForm<TKalvexFloaterFrm>();
    application.run();
    return 0;
}

}  // namespace app
