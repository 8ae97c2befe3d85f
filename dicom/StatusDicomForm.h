// The status window of an image fetch: it shows that images are being fetched, with a bar that keeps moving,
// until the fetch ends or the user presses "Avbryt", which tells the fetch thread to discard what it gets.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Timer.h"

namespace dicom {

class TGetDICOMObjectsThread;

class TfrmStatusDICOM : public ui::Form {
public:
    explicit TfrmStatusDICOM(platform::Component* owner = nullptr);

    ui::Panel Panel1{this, u"Panel1"};
    ui::BitBtn BitBtn1{this, u"BitBtn1"};
    ui::GroupBox GroupBox1{this, u"GroupBox1"};
    ui::Label Label1{this, u"Label1"};
    ui::ProgressBar ProgressBar1{this, u"ProgressBar1"};
    ui::Timer Timer1{this, u"Timer1"};

    // The fetch this window belongs to; "Avbryt" cancels it.
    TGetDICOMObjectsThread* GetDICOMObjectsThread = nullptr;

    void FormCreate(platform::Component& Sender);
    void Timer1Timer(platform::Component& Sender);
    void BitBtn1Click(platform::Component& Sender);
    void FormClose(ui::Form& Sender, ui::CloseAction& Action);
};

}  // namespace dicom
