#include "app/KalvexFloater.h"

#include "app/MainUnit.h"
#include "app/SingleInstance.h"
#include "app/UnexpectedError.h"
#include "platform/imaging/Jpeg2000Pictures.h"
#include "platform/ui/Application.h"
#include "toolbox/MervantaToolsForm.h"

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
    // The toolbox's hidden form and the progress application's messages exist before anything else. A failure of
    // the floater is shown while they still do, so that the box comes in front of the progress application.
    return runWithLastResort([] {
        // The picture loader knows JPEG 2000 beside bitmaps from the start (DICOM folders' ".tmb" icons are often
        // JPEG 2000).
        imaging::registerJpeg2000Pictures();
        // No hidden DICOM image tool form: it carries nothing the image sources use (their pictures need no window).
        toolbox::ToolboxScope toolbox;
        return runWithLastResort(runFloater);
    });
}

}  // namespace app
