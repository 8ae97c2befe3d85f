// The DICOM viewer's window: a patient's image-type tabs from the configured DICOM servers and folders, and the
// active tab's thumbnails, fetched on the fetch thread while its status window shows.
#pragma once

#include <memory>
#include <set>

#include "dicom/ImageData.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"

namespace viewer {

using platform::UString;

class TfrmDicomViewer : public ui::Form {
public:
    // `patientNumber` is the KUNDER row's PATIENTNR whose images are shown.
    explicit TfrmDicomViewer(UString patientNumber);
    ~TfrmDicomViewer() override;

    ui::PageControl PageControl1{this, u"PageControl1"};
    ui::Panel pnlUpdating{this, u"pnlUpdating"};
    ui::PopupMenu PopupMenu6{this, u"PopupMenu6"};
    // Starts the work once the window shows.
    ui::Timer StartTimer{this, u"StartTimer", 100, false};

    data::Connection Database1{this, u"Database1"};
    data::Query MVToolboxQuery{this, u"MVToolboxQuery"};

private:
    void FormShow(platform::Component& Sender);
    void StartTimerTimer(platform::Component& Sender);
    void PageControl1Change(platform::Component& Sender);
    // Opens the record database named by the DataProvider file; false after saying why.
    bool connectRecordDatabase();
    // The patient's personal identity number, or empty after saying why.
    UString personnrOf(const UString& patientNumber);
    // Fetches the active tab's images on the fetch thread, with the status window, and shows them.
    void fillActiveTab();
    // The caption tells the patient, the thumbnails shown and whether a fetch was cancelled.
    void showCount();

    UString patientNumber_;
    UString personnr_;
    int imageCount_ = 0;
    int shown_ = 0;
    bool cancelled_ = false;
    std::set<ui::TabSheet*> filled_;
};

}  // namespace viewer
