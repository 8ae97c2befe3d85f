#include "tools/dicom-viewer/ViewerForm.h"

#include "dicom/GetDICOMObjectsThread.h"
#include "dicom/ImageManager.h"
#include "dicom/LoadDicomHandlers.h"
#include "dicom/StatusDicomForm.h"
#include "dicom/ThumbnailDicom.h"
#include "platform/Error.h"
#include "platform/data/DataProviderConnection.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollBox.h"
#include "toolbox/Connections.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/QueryHelpers.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/ToolboxPaths.h"

namespace viewer {

namespace {

// The image types the tabs are made for: the modality (group 8, element 96).
const dicom::TextList kModalitySearch{u"8¤96¤"};
constexpr int kThumbnailWidth = 180;
constexpr int kThumbnailHeight = 190;

std::vector<ui::Panel*> selectedThumbnails;

}  // namespace

TfrmDicomViewer::TfrmDicomViewer(UString patientNumber)
    : Form(nullptr, u"frmDicomViewer", u"TfrmDicomViewer"), patientNumber_(std::move(patientNumber)) {
    setCaption(u"DICOM-bilder");
    setBounds(20, 20, 800, 560);
    PageControl1.setParent(this);
    PageControl1.setBounds(0, 0, 800, 560);
    PageControl1.setAlign(ui::Align::Client);
    PageControl1.onChange = [this](platform::Component& s) { PageControl1Change(s); };
    pnlUpdating.setParent(this);
    pnlUpdating.setBounds(300, 250, 200, 41);
    pnlUpdating.setCaption(u"Hämtar bilder...");
    pnlUpdating.hide();
    StartTimer.onTimer = [this](platform::Component& s) { StartTimerTimer(s); };
    onShow = [this](platform::Component& s) { FormShow(s); };
    MVToolboxQuery.setConnection(&Database1);
    toolbox::setMVSelectedThumbnails(&selectedThumbnails);
}

TfrmDicomViewer::~TfrmDicomViewer() {
    // The image sources hold the record connection; they go before it.
    dicom::SetDicomImageManager(nullptr);
    toolbox::setMVToolboxQuery(nullptr);
    toolbox::setMVSelectedThumbnails(nullptr);
}

void TfrmDicomViewer::FormShow(platform::Component&) {
    StartTimer.setEnabled(true);
}

void TfrmDicomViewer::StartTimerTimer(platform::Component&) {
    StartTimer.setEnabled(false);
    if (!connectRecordDatabase()) return;
    personnr_ = personnrOf(patientNumber_);
    if (personnr_.empty()) return;
    dicom::LoadDicomHandlers();
    dicom::IImageManager* manager = dicom::DicomImageManager();
    if (manager == nullptr) return;
    imageCount_ = manager->GetDicomDataSetCount(personnr_);
    manager->UpdateFlikar(PageControl1, personnr_, kModalitySearch, &PopupMenu6, {});
    showCount();
    fillActiveTab();
}

void TfrmDicomViewer::PageControl1Change(platform::Component&) {
    // Tabs change while they are built too; their images come once the patient's tabs are all there.
    if (!personnr_.empty() && PageControl1.enabled()) fillActiveTab();
}

bool TfrmDicomViewer::connectRecordDatabase() {
    try {
        toolbox::MVInitPaths();
        if (toolbox::MVConnectionString().empty()) throw platform::Error(u"Ingen DataProvider-fil för databasen.");
        data::openDataProvider(Database1, toolbox::MVConnectionString());
        toolbox::setMVToolboxQuery(&MVToolboxQuery);
        return true;
    } catch (const platform::Error& error) {
        toolbox::MVShowError(u"Det gick inte att ansluta till databasen!\r\r" + error.message());
        return false;
    }
}

UString TfrmDicomViewer::personnrOf(const UString& patientNumber) {
    const std::optional<int> number = platform::parseInt(patientNumber);
    if (!number) {
        toolbox::MVShowError(u"Ogiltigt patientnummer: " + patientNumber);
        return {};
    }
    // A number checked to be one goes into the statement as its digits.
    const auto query =
        toolbox::MVOpenQuery(u"SELECT PERSONNR FROM KUNDER WHERE PATIENTNR = " + platform::intToText(*number), false);
    if (!query) return {};
    if (query->Eof()) {
        toolbox::MVShowError(u"Patienten " + patientNumber + u" finns inte.");
        return {};
    }
    return query->FieldByName(u"PERSONNR").AsString();
}

void TfrmDicomViewer::fillActiveTab() {
    ui::TabSheet* tab = PageControl1.activePage();
    if (tab == nullptr || filled_.contains(tab)) return;
    filled_.insert(tab);
    ui::ScrollBox* box = nullptr;
    for (ui::Control* child : tab->children()) {
        if (auto* found = dynamic_cast<ui::ScrollBox*>(child)) box = found;
    }
    auto* manager = dynamic_cast<dicom::TDicomImageManager*>(dicom::DicomImageManager());
    if (box == nullptr || manager == nullptr) return;

    dicom::TfrmStatusDICOM status;
    dicom::TGetDICOMObjectsThread fetch(true);
    fetch.PatientId = personnr_;
    fetch.ImageType = tab->hint();
    fetch.ImageCount = imageCount_;
    fetch.statusform = &status;
    fetch.scrollbox = box;
    status.GetDICOMObjectsThread = &fetch;
    status.create();
    // The fetch starts once the window is up, so that its end always finds the window to close.
    status.onShow = [&fetch](platform::Component&) { fetch.Resume(); };
    fetch.OnTerminate = [&status](dicom::TGetDICOMObjectsThread& ended) {
        if (ended.ReturnValue() != 0) status.modalResult = ui::ModalResult::Ok;
    };
    status.showModal();
    fetch.WaitFor();
    if (fetch.ReturnValue() == 0) {
        cancelled_ = true;
        return showCount();
    }

    dicom::ThumbnailPlacement& place = dicom::thumbnailPlacement();
    place = {kThumbnailWidth, kThumbnailHeight, dicom::ThumbnailPlacement::kSpacing,
             dicom::ThumbnailPlacement::kSpacing};
    for (auto& record : fetch.ResImages()) {
        auto* image = dynamic_cast<dicom::MvImageData*>(record.get());
        if (image == nullptr) continue;
        record.release();
        manager->CreateDicomThumbNail2(*box, std::unique_ptr<dicom::MvImageData>(image), ui::colors::Gray, &PopupMenu6);
        ++shown_;
    }
    showCount();
}

void TfrmDicomViewer::showCount() {
    setCaption(u"DICOM-bilder: " + personnr_ + u" (" + platform::intToText(shown_) + u" bilder" +
               (cancelled_ ? u", avbrutet)" : u")"));
}

}  // namespace viewer
