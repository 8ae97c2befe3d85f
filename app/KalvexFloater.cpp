#include "app/KalvexFloater.h"

#include "app/MainUnit.h"
#include "app/SingleInstance.h"
#include "platform/ui/Application.h"

namespace app {

int KalvexFloater() {
    if (ForwardToRunningInstance()) return 0;

    ui::Application& application = ui::application();
    application.setTitle(u"Mervanta Kalvex-koppling");
    application.createForm<TKalvexFloaterFrm>();
    application.run();
    return 0;
}

}  // namespace app
