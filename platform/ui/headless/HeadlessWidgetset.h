// The headless widgetset for native tests: controls have no windows, time is a virtual clock that only advance()
// moves, and every dialog is recorded and answered from a script. A dialog with no scripted answer throws
// UnexpectedDialog, so a test that did not expect a box fails loudly.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/ui/Widgetset.h"

namespace ui {

struct RecordedDialog {
    UString title;
    UString text;
    DialogType type = DialogType::Information;
    std::vector<UString> buttonCaptions;
    UString defaultButtonCaption;
    ModalResult answer = ModalResult::None;
};

struct RecordedInputQuery {
    UString caption;
    UString prompt;
    UString initialValue;
    std::optional<UString> answer;  // nothing when cancelled
};

class UnexpectedDialog : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class HeadlessWidgetset : public Widgetset {
public:
    explicit HeadlessWidgetset(const UString& programFile);
    ~HeadlessWidgetset() override;

    // --- for tests ---
    // Moves the virtual clock forward, firing every timer that falls due on the way, in time order.
    void advance(int ms);
    // Scripted answers, used in order by the next dialogs.
    void answerNextDialog(ModalResult answer);
    void answerNextInput(std::optional<UString> answer);
    const std::vector<RecordedDialog>& dialogs() const { return dialogs_; }
    const std::vector<RecordedInputQuery>& inputQueries() const { return inputQueries_; }
    // Scripted answers not used yet (a test may expect none to be left over).
    std::size_t pendingAnswers() const { return dialogAnswers_.size() + inputAnswers_.size(); }
    // The menus popped up, with the screen point.
    struct Popup {
        const PopupMenu* menu;
        Point at;
    };
    const std::vector<Popup>& popups() const { return popups_; }
    // runMessageLoop() returns by itself once this much virtual time has passed without the application being
    // terminated, so that a test of the whole program cannot hang.
    int runLimitMs = 60'000;
    // Number of times processMessages() ran.
    int processMessagesCalls = 0;

    // --- ui::Widgetset ---
    std::unique_ptr<ControlPeer> createPeer(Control& control) override;
    std::unique_ptr<TrayIconPeer> createTrayIconPeer(TCoolTrayIcon2& icon) override;
    void popup(PopupMenu& menu, Point screen) override;
    void applicationChanged() override {}
    std::uint64_t nowMs() override { return now_; }
    int startTimer(Timer& timer, int intervalMs) override;
    void stopTimer(int id) override;
    void processMessages() override;
    bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs) override;
    void runMessageLoop() override;
    // A fixed-pitch measure: every character is half the font's height wide, rounded up, so tests can compute
    // widths by hand.
    int textWidth(const Font& font, const UString& text) override;
    ModalResult showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts) override;
    bool showInputQuery(const UString& caption, const UString& prompt, UString& value) override;

private:
    struct ScheduledTimer {
        Timer* timer;
        int intervalMs;
        std::uint64_t due;
    };
    // Fires the earliest timer due at or before `until`; returns false when none is.
    bool fireNextDue(std::uint64_t until);

    std::uint64_t now_ = 0;
    int nextTimerId_ = 1;
    std::map<int, ScheduledTimer> timers_;
    std::deque<ModalResult> dialogAnswers_;
    std::deque<std::optional<UString>> inputAnswers_;
    std::vector<RecordedDialog> dialogs_;
    std::vector<RecordedInputQuery> inputQueries_;
    std::vector<Popup> popups_;
};

}  // namespace ui
