/*
 * Builds the status dialog in code, centred on the primary screen: a cancel button on a bottom
 * panel, and a group box holding a label and a progress bar that a timer advances. Closing is
 * refused until the modal result is Ok or Cancel. The button sets Cancel and sets the fetch
 * thread's return value to 0.
 */
#include "dicom/StatusDicomForm.h"

#include "dicom/GetDICOMObjectsThread.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "toolbox/MessageBoxes.h"

namespace dicom {

namespace {

constexpr int kClientWidth = 296;
constexpr int kClientHeight = 132;
constexpr int kButtonPanelHeight = 41;
constexpr int kProgressStep = 10;  // the bar's default step
const ui::Font kFormFont{u"Tahoma", 11};

}  // namespace

TfrmStatusDICOM::TfrmStatusDICOM(platform::Component* owner) : Form(owner, u"frmStatusDICOM", u"TfrmStatusDICOM") {
    setCaption(u"Status");
    setBorderStyle(ui::BorderStyle::Dialog);
    setStayOnTop(true);
    setFont(kFormFont);
    setClientSize(kClientWidth, kClientHeight);
    // Centred on the screen.
    const platform::ScreenSize screen = platform::systemInfo().primaryScreen();
    // The client size is used for centring: on a 1920 by 1080 screen the window starts at 812,
    // 474.
    setBounds((screen.width - kClientWidth) / 2, (screen.height - kClientHeight) / 2, kClientWidth, kClientHeight);

    Panel1.setParent(this);
    Panel1.setBounds(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    Panel1.setAlign(ui::Align::Bottom);
    Panel1.setBevels(ui::Bevel::None, ui::Bevel::None);
    Panel1.setFont(kFormFont);

    BitBtn1.setParent(&Panel1);
    BitBtn1.setBounds(108, 8, 81, 25);
    BitBtn1.setCaption(u"Avbryt");
    BitBtn1.setFont(kFormFont);
    BitBtn1.isCancel = true;
    BitBtn1.onClick = [this](platform::Component& s) { BitBtn1Click(s); };

    GroupBox1.setParent(this);
    // The group box fills the space above the button panel, 8 pixels in from each side and 4 from
    // top and bottom: 280 by 83.
    GroupBox1.setBounds(8, 4, kClientWidth - 16, kClientHeight - kButtonPanelHeight - 8);
    GroupBox1.setCaption(u"Hämtar bilder");
    GroupBox1.setFont(kFormFont);

    Label1.setParent(&GroupBox1);
    Label1.setBounds(12, 22, 256, 14);
    Label1.setCaption(u"Hämtar DICOM-bilder. Detta kan ta flera minuter...");
    Label1.setFont(kFormFont);

    ProgressBar1.setParent(&GroupBox1);
    ProgressBar1.setBounds(12, 46, 256, 17);

    Timer1.onTimer = [this](platform::Component& s) { Timer1Timer(s); };
    onCreate = [this](platform::Component& s) { FormCreate(s); };
    onClose = [this](ui::Form& s, ui::CloseAction& a) { FormClose(s, a); };
}

void TfrmStatusDICOM::FormCreate(platform::Component&) {
    toolbox::MVPrepareForm(*this);
    // Neither OK nor Cancel: the window cannot be closed until the fetch or the user gives it one of those.
    modalResult = ui::ModalResult::Yes;
}

void TfrmStatusDICOM::Timer1Timer(platform::Component&) {
    // Moves by 10 each tick and starts again at 0 once it reaches the maximum, so the bar loops
    // rather than showing real progress.
    ProgressBar1.setPosition(ProgressBar1.position() + kProgressStep);
    if (ProgressBar1.position() >= ProgressBar1.max()) ProgressBar1.setPosition(0);
}

void TfrmStatusDICOM::BitBtn1Click(platform::Component&) {
    // The thread is told before the window closes; with no thread set, only the window closes.
    if (GetDICOMObjectsThread != nullptr) GetDICOMObjectsThread->SetReturnValue(0);
    modalResult = ui::ModalResult::Cancel;
    close();
}

void TfrmStatusDICOM::FormClose(ui::Form&, ui::CloseAction& Action) {
    if (modalResult != ui::ModalResult::Ok && modalResult != ui::ModalResult::Cancel) {
        Action = ui::CloseAction::None;
        return;
    }
    // Reached only on an accepted close, so the timer stops only then.
    Timer1.setEnabled(false);
}

}  // namespace dicom
