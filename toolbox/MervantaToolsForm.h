// The toolbox's hidden form: it carries the progress link's timers and receives the operating system's power
// broadcasts. It exists, with the progress application's registered messages, for the whole run of the program:
// the entry creates a ToolboxScope before anything else and keeps it until the program ends.
#pragma once

#include <optional>

#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace toolbox {

class TfrmMervantaTools : public ui::Form {
public:
    TfrmMervantaTools();
    ~TfrmMervantaTools() override;

    // 2000 ms, off until the progress application is started; switches itself off when it fires.
    ui::Timer StartProgressAppTimer;
    // On while a request to step back waits for the window of a progress application that is still starting;
    // each tick looks for it (deliverOwedHide).
    ui::Timer HideProgressAppTimer;

    // WM_POWERBROADCAST goes to the power handling (suspend and resume of the database connections).
    std::optional<platform::LResult> handleMessage(platform::MessageId message, platform::WParam wParam,
                                                   platform::LParam lParam) override;
};

class ToolboxScope {
public:
    // Creates the hidden form (with its window, so that broadcasts reach it) and registers the progress
    // application's messages.
    ToolboxScope();
    ~ToolboxScope();
    ToolboxScope(const ToolboxScope&) = delete;
    ToolboxScope& operator=(const ToolboxScope&) = delete;

    TfrmMervantaTools& form() { return form_; }

private:
    TfrmMervantaTools form_;
};

// The hidden form of the live ToolboxScope; nullptr when there is none.
TfrmMervantaTools* MervantaToolsForm();

}  // namespace toolbox
