#include "platform/ui/memory/MemoryWidgetset.h"

#include <algorithm>

#include "platform/memory/SimulatedDesktop.h"
#include "platform/ui/memory/MemoryPeers.h"

namespace ui {

namespace {

// Windows raises shorter timer intervals to this; it also keeps a tick from falling due at the instant it
// fired.
constexpr int kMinimumTimerIntervalMs = 10;

std::string describe(const UString& title, const UString& text) {
    return platform::toUtf8(title) + ": \"" + platform::toUtf8(text) + "\"";
}

}  // namespace

MemoryWidgetset::MemoryWidgetset(const UString& programFile) : Widgetset(programFile) {}

MemoryWidgetset::~MemoryWidgetset() {
    application().destroyForms();
    // Timers of forms that outlive the widgetset must not call back into it.
    for (auto& [id, scheduled] : timers_) scheduled.timer->detachBackend();
    timers_.clear();
    if (applicationWindow_ != 0 && desktop_->isWindow(applicationWindow_)) desktop_->destroyWindow(applicationWindow_);
}

// --- the virtual clock and the timers ---

int MemoryWidgetset::startTimer(Timer& timer, int intervalMs) {
    intervalMs = std::max(intervalMs, kMinimumTimerIntervalMs);
    const int id = nextTimerId_++;
    timers_.emplace(id, ScheduledTimer{&timer, intervalMs, now_ + static_cast<std::uint64_t>(intervalMs)});
    return id;
}

void MemoryWidgetset::stopTimer(int id) {
    timers_.erase(id);
}

std::optional<std::uint64_t> MemoryWidgetset::nextDue() const {
    std::optional<std::uint64_t> due;
    for (const auto& [id, scheduled] : timers_) {
        if (!due || scheduled.due < *due) due = scheduled.due;
    }
    return due;
}

bool MemoryWidgetset::fireNextDue(std::uint64_t until) {
    // The earliest due timer; among timers due together, the one started first.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.due <= until && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    }
    if (next == timers_.end()) return false;
    // A nested loop inside an earlier handler may have moved the clock past this due time; it never goes
    // back.
    now_ = std::max(now_, next->second.due);
    // Re-armed before the handler runs, so that the handler may stop it, restart it or change its interval.
    next->second.due = now_ + static_cast<std::uint64_t>(next->second.intervalMs);
    Timer* timer = next->second.timer;
    try {
        timer->fire();
    } catch (const UnexpectedDialog&) {
        // The test's script and the program disagree: that ends the test, not only the handler.
        throw;
    } catch (...) {
        application().handleException(std::current_exception());
    }
    return true;
}

void MemoryWidgetset::advance(int ms) {
    if (ms < 0) throw std::invalid_argument("the virtual clock cannot go back");
    const std::uint64_t target = now_ + static_cast<std::uint64_t>(ms);
    while (fireNextDue(target)) {
    }
    now_ = std::max(now_, target);
}

void MemoryWidgetset::processMessages() {
    ++processMessagesCalls;
    application().runSynchronizedCalls();
    // No time passes; only timers already due at this instant (others due with the handler that called) tick.
    while (fireNextDue(now_)) {
    }
}

bool MemoryWidgetset::processMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done()) return true;
    const std::uint64_t limit = now_ + static_cast<std::uint64_t>(timeoutMs >= 0 ? timeoutMs : std::max(runLimitMs, 0));
    for (;;) {
        application().runSynchronizedCalls();
        if (done()) return true;
        const std::optional<std::uint64_t> due = nextDue();
        if (!due || *due > limit) break;
        fireNextDue(limit);
        if (done()) return true;
    }
    // A time-out passes in full; a wait without one ends where nothing is left to happen.
    if (timeoutMs >= 0) now_ = std::max(now_, limit);
    return done();
}

void MemoryWidgetset::sleep(int ms) {
    if (ms > 0) now_ += static_cast<std::uint64_t>(ms);
}

void MemoryWidgetset::runMessageLoop() {
    processMessagesUntil([this] { return application().terminated(); }, runLimitMs);
}

// --- peers and the application's window ---

std::unique_ptr<ControlPeer> MemoryWidgetset::createPeer(Control& control) {
    return std::make_unique<MemoryControlPeer>(*this, control);
}

std::unique_ptr<TrayIconPeer> MemoryWidgetset::createTrayIconPeer(TCoolTrayIcon2& icon) {
    return std::make_unique<MemoryTrayIconPeer>(icon);
}

void MemoryWidgetset::topLevelPeerCreated(MemoryControlPeer& peer, platform::SimulatedDesktop& desktop) {
    topLevelPeers_.push_back(&peer);
    if (applicationWindow_ != 0) return;
    desktop_ = &desktop;
    platform::SimulatedWindowSpec blueprint;
    blueprint.className = u"TApplication";
    blueprint.text = application().title();
    blueprint.visible = false;
    blueprint.process = desktop.currentProcess();
    applicationWindow_ = desktop.createWindow(blueprint);
}

void MemoryWidgetset::topLevelPeerDestroyed(MemoryControlPeer& peer) {
    std::erase(topLevelPeers_, &peer);
    topLevelVisibilityChanged();
}

// The application's window is shown while any form is, as the platform keeps its taskbar button.
void MemoryWidgetset::topLevelVisibilityChanged() {
    if (applicationWindow_ == 0 || !desktop_->isWindow(applicationWindow_)) return;
    const bool anyShown = std::any_of(topLevelPeers_.begin(), topLevelPeers_.end(),
                                      [](const MemoryControlPeer* peer) { return peer->control().visible(); });
    desktop_->setVisible(applicationWindow_, anyShown);
}

void MemoryWidgetset::applicationChanged() {
    if (applicationWindow_ == 0 || !desktop_->isWindow(applicationWindow_)) return;
    desktop_->setWindowText(applicationWindow_, application().title());
    desktop_->setMinimized(applicationWindow_, application().minimized());
    for (MemoryControlPeer* peer : topLevelPeers_) peer->showWindowState();
    topLevelVisibilityChanged();
}

void MemoryWidgetset::popup(PopupMenu& menu, Point screen) {
    popups_.push_back({&menu, screen});
}

namespace {

int cellWidth(const Font& font) {
    return (std::max(font.height, 0) + 1) / 2;
}

}  // namespace

int MemoryWidgetset::textWidth(const Font& font, const UString& text) {
    return cellWidth(font) * static_cast<int>(text.size());
}

int MemoryWidgetset::lineHeight(const Font& font) {
    return std::max(font.height, 0);
}

void MemoryWidgetset::drawText(Bitmap& target, const Font& font, Point at, const UString& text) {
    const std::uint32_t ink = opaquePixel(font.color);
    const int width = cellWidth(font);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') continue;
        const int left = at.x + static_cast<int>(i) * width;
        for (int y = std::max(at.y, 0); y < std::min(at.y + lineHeight(font), target.height); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + width, target.width); ++x) target.at(x, y) = ink;
        }
    }
}

// --- dialogs ---

void MemoryWidgetset::answerNextDialog(ModalResult answer) {
    dialogAnswers_.push_back(answer);
}

void MemoryWidgetset::answerNextInput(std::optional<UString> answer) {
    inputAnswers_.push_back(std::move(answer));
}

bool MemoryWidgetset::answers(const MessageDialogRequest& request, ModalResult answer) {
    if (answer == ModalResult::Cancel || answer == ModalResult::None) return true;
    return std::any_of(request.buttons.begin(), request.buttons.end(),
                       [answer](DialogButton button) { return resultOf(button) == answer; });
}

ModalResult MemoryWidgetset::showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts) {
    RecordedDialog& dialog = dialogs_.emplace_back();
    dialog.title = texts.titleFor(request.type);
    dialog.text = request.text;
    dialog.type = request.type;
    for (DialogButton button : request.buttons) dialog.buttonCaptions.push_back(texts.captionOf(button));
    dialog.defaultButtonCaption = texts.captionOf(request.defaultButton);
    const std::string what = describe(dialog.title, dialog.text);

    if (dialogAnswers_.empty()) throw UnexpectedDialog("a dialog came with no scripted answer: " + what);
    const ModalResult answer = dialogAnswers_.front();
    dialogAnswers_.pop_front();
    if (!answers(request, answer)) {
        throw UnexpectedDialog("the scripted answer is none of the buttons of the dialog " + what);
    }
    dialog.answer = answer;
    return answer;
}

bool MemoryWidgetset::showInputQuery(const UString& caption, const UString& prompt, UString& value) {
    RecordedInputQuery& query = inputQueries_.emplace_back();
    query.caption = caption;
    query.prompt = prompt;
    query.initialValue = value;
    if (inputAnswers_.empty())
        throw UnexpectedDialog("an input box came with no scripted answer: " + describe(caption, prompt));
    std::optional<UString> answer = std::move(inputAnswers_.front());
    inputAnswers_.pop_front();
    query.answer = answer;
    if (!answer) return false;
    value = *answer;
    return true;
}

}  // namespace ui
