#include "toolbox/MervantaToolsForm.h"

#include "toolbox/MessageBoxes.h"
#include "toolbox/PowerHandling.h"
#include "toolbox/ProgressLink.h"

namespace toolbox {

namespace {

TfrmMervantaTools* liveForm = nullptr;

// What a window answers to a power broadcast it has handled: TRUE, which also grants a query to suspend.
constexpr platform::LResult kPowerBroadcastHandled = 1;

}  // namespace

TfrmMervantaTools::TfrmMervantaTools()
    : ui::Form(nullptr, u"frmMervantaTools", u"TfrmMervantaTools"),
      StartProgressAppTimer(this, u"StartProgressAppTimer", 2000, false),
      HideProgressAppTimer(this, u"HideProgressAppTimer", kOwedHideIntervalMs, false) {
    setCaption(u"MV Tools");
    // One start per two seconds: by then the started progress application has shown its window, which later
    // calls find and talk to.
    StartProgressAppTimer.onTimer = [this](platform::Component&) { StartProgressAppTimer.setEnabled(false); };
    HideProgressAppTimer.onTimer = [](platform::Component&) { deliverOwedHide(); };
}

TfrmMervantaTools::~TfrmMervantaTools() = default;

std::optional<platform::LResult> TfrmMervantaTools::handleMessage(platform::MessageId message, platform::WParam wParam,
                                                                  platform::LParam lParam) {
    if (message == platform::wm::PowerBroadcast) {
        MVHandlePowerBroadcast(wParam);
        return kPowerBroadcastHandled;
    }
    return ui::Form::handleMessage(message, wParam, lParam);
}

// The form is the scope's own and never one of the application's forms, so it can never become the main form,
// which the first application form must be.
ToolboxScope::ToolboxScope() {
    form_.create();
    // Its window exists from now on, hidden, so that the system's broadcasts reach it.
    form_.createPeers();
    initProgressLink();
    // No progress window may cover a box the user has to answer.
    setBeforeMessageBox([] { MVHideProgress(); });
    liveForm = &form_;
}

ToolboxScope::~ToolboxScope() {
    liveForm = nullptr;
    setBeforeMessageBox({});
}

TfrmMervantaTools* MervantaToolsForm() {
    return liveForm;
}

}  // namespace toolbox
