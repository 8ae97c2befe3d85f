// The in-memory widgetset for native tests: time is a virtual clock that only advance(), the message loops and
// sleep() move, and every dialog is recorded and answered from a script. A dialog with no scripted answer throws
// UnexpectedDialog, so a test that did not expect a box fails loudly. Timers are the handlers its loops run: what one
// throws goes to the application's last resort (Application::handleException), except UnexpectedDialog, which ends
// the test.
//
// When the installed desktop is a platform::SimulatedDesktop, the peers put the same windows on it as the Win32
// realization does (see MemoryPeers.h), so tests read the program through the window tree as other programs do.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/ui/Widgetset.h"

namespace platform {
class SimulatedDesktop;
}

namespace ui {

class MemoryControlPeer;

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

class MemoryWidgetset : public Widgetset {
public:
    explicit MemoryWidgetset(const UString& programFile);
    ~MemoryWidgetset() override;

    // --- for tests ---
    // Moves the virtual clock forward, firing every timer that falls due on the way, in time order. While a handler
    // runs the clock stands at its timer's due time; timers its handler starts or stops count at once.
    void advance(int ms);
    // Scripted answers, used in order by the next dialogs. An answer must be one of the dialog's buttons, or
    // ModalResult::Cancel or ::None for a box closed without a choice; any other answer means that the test's script
    // and the program disagree, and throws UnexpectedDialog.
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
    // terminated, so that a test of the whole program cannot hang; processMessagesUntil() with a negative time-out
    // stops there too (a periodic timer would otherwise keep it going for ever).
    int runLimitMs = 60'000;
    // Number of times processMessages() ran.
    int processMessagesCalls = 0;
    // The running timers.
    std::size_t runningTimers() const { return timers_.size(); }
    // The application's window on the simulated desktop (0 until the first top-level peer is made).
    platform::WindowHandle applicationWindow() const override { return applicationWindow_; }

    // --- ui::Widgetset ---
    std::unique_ptr<ControlPeer> createPeer(Control& control) override;
    std::unique_ptr<TrayIconPeer> createTrayIconPeer(TCoolTrayIcon2& icon) override;
    void popup(PopupMenu& menu, Point screen) override;
    void applicationChanged() override;
    std::uint64_t nowMs() override { return now_; }
    int startTimer(Timer& timer, int intervalMs) override;
    void stopTimer(int id) override;
    // No time passes: only timers due at this very instant (due with the handler that calls it) tick.
    void processMessages() override;
    // Moves the clock from timer to timer; a time-out passes in full unless done() turns true first.
    bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs) override;
    void runMessageLoop() override;
    // Nothing to wake: the loops here never block; each of them runs the waiting calls.
    void wakeMainThread() override {}
    // Moves the clock by `ms` and fires nothing: timers that fell due meanwhile tick at the next message loop.
    void sleep(int ms) override;
    // A fixed metric, so that layouts come out the same on every machine: each character is a cell half the
    // font's height wide (rounded up) and the font's height high; a line is the font's height.
    int textWidth(const Font& font, const UString& text) override;
    int lineHeight(const Font& font) override;
    // Fills the cell of every character but the blank with the font's colour: tests see where text went.
    void drawText(Bitmap& target, const Font& font, Point at, const UString& text) override;
    ModalResult showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts) override;
    bool showInputQuery(const UString& caption, const UString& prompt, UString& value) override;

    // --- for the in-memory peers ---
    // A peer of a control without a parent (a form) came or went; the application's window follows them.
    void topLevelPeerCreated(MemoryControlPeer& peer, platform::SimulatedDesktop& desktop);
    void topLevelPeerDestroyed(MemoryControlPeer& peer);
    void topLevelVisibilityChanged();

private:
    struct ScheduledTimer {
        Timer* timer;
        int intervalMs;
        std::uint64_t due;
    };
    // Fires the earliest timer due at or before `until`; returns false when none is.
    bool fireNextDue(std::uint64_t until);
    // The earliest due time of the running timers, or nothing.
    std::optional<std::uint64_t> nextDue() const;
    // Whether a scripted answer is one the dialog can give.
    static bool answers(const MessageDialogRequest& request, ModalResult answer);

    std::uint64_t now_ = 0;
    int nextTimerId_ = 1;
    std::map<int, ScheduledTimer> timers_;
    std::deque<ModalResult> dialogAnswers_;
    std::deque<std::optional<UString>> inputAnswers_;
    std::vector<RecordedDialog> dialogs_;
    std::vector<RecordedInputQuery> inputQueries_;
    std::vector<Popup> popups_;
    platform::SimulatedDesktop* desktop_ = nullptr;  // where the application's window lives
    platform::WindowHandle applicationWindow_ = 0;
    std::vector<MemoryControlPeer*> topLevelPeers_;
};

}  // namespace ui
