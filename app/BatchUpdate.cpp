// The unattended run through every patient of the record database ("UPDATE_ALL"): each one refreshed from the
// dental practice system's database by the quiet import, the log written to the temporary folder as the run goes
// and opened when something failed, and the floater closed.
#include "app/BatchLog.h"
#include "app/BatchLogFile.h"
#include "app/CurrentTime.h"
#include "app/MainUnit.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"
#include "toolbox/ErrorText.h"
#include "toolbox/FolderHelpers.h"
#include "toolbox/MessageBoxes.h"

namespace app {

void TKalvexFloaterFrm::UpdateAll() {
    topBar.setEnabled(false);
    showerrorlist = false;
    batchNotice.setCaption(u"Uppdaterar Tessels databas, vänta...");
    batchNotice.show();
    goToButton.hide();
    batchPanel.doubleBuffered = true;
    batchLog.clear();

    // Every line reaches the file the moment it reaches the list, so that a run that dies leaves the lines it
    // reached. A file that cannot be made now does not stop the run, which is unattended and must not wait on a
    // box: the lines stay in the list, and the end of the run writes them whole and shows what stops that.
    BatchLogFile logFile(batchLog);
    try {
        logFile.open(toolbox::MVGetTempFolder() + kBatchLogFileName);
    } catch (const platform::Error&) {
        // No temporary folder; the end of the run meets the same failure when it writes the log, and shows it.
    }

    const UString header = batchLogHeader(data::decodeDateTime(currentDateTime()));
    batchLog.addItem(header);
    batchLog.addItem(UString(header.size(), u'-'));
    batchPanel.bringToFront();

    try {
        ui::application().processMessages();
        QPERSONNR.Close();
        QPERSONNR.Open();
        QPERSONNR.Last();
        QPERSONNR.First();
        const int patients = QPERSONNR.RecordCount();
        if (patients > 0) {
            batchProgress.setRange(0, patients);
            batchProgress.setPosition(0);
            while (!QPERSONNR.Eof()) {
                batchProgress.setPosition(batchProgress.position() + 1);
                const UString number = QPERSONNR.FieldByName(u"PERSONNR").AsString();
                patientName.setCaption(number);
                activeRecordLabel.setCaption(u"Aktiv post: " + platform::intToText(batchProgress.position()) + u"/" +
                                             platform::intToText(batchProgress.max()));
                // Messages run between patients so that the floater keeps painting its progress.
                ui::application().processMessages();
                AddOrEditPersonFromT4ToTessel32(number, true);
                ui::application().processMessages();
                QPERSONNR.Next();
            }
        }
    } catch (const std::exception& error) {
        // The import reports a failed patient itself; what comes here ends the list, whatever kind it is, and the
        // log says so as its last line.
        batchLog.addItem(u"ERROR \tUpdateAll: " + toolbox::errorText(error));
        showerrorlist = true;
    }

    logFile.close();
    // Without a log the run cannot tell anyone what it did, so that failure is shown; the floater closes either
    // way, as an unattended run must end.
    try {
        const UString folder = toolbox::MVGetTempFolder();
        const UString path = folder + kBatchLogFileName;
        if (!logFile.complete()) saveBatchLog(path, batchLog.items());
        if (showerrorlist) {
            platform::shell().shellExecute(u"OPEN", path, u"", folder, platform::ShowCommand::ShowNormal);
        }
    } catch (const std::exception& error) {
        toolbox::MVShowError(u"Det gick inte att spara loggen!\r\r" + toolbox::errorText(error));
    }
    close();
}

}  // namespace app
