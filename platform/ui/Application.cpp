#include "platform/ui/Application.h"

#include "platform/Platform.h"
#include "platform/ui/Widgetset.h"

namespace ui {

namespace {

// The title the platform gives its application window: the program file's name up to its first full stop (the
// platform cuts there, not at the last one), its first character as stored and the rest in lower case.
UString titleFromProgramFile(const UString& programFile) {
    const std::size_t slash = programFile.find_last_of(u"\\/");
    UString name = slash == UString::npos ? programFile : programFile.substr(slash + 1);
    name = name.substr(0, name.find(u'.'));
    if (name.size() > 1) name = name.substr(0, 1) + platform::lowerCase(platform::UStringView(name).substr(1));
    return name;
}

}  // namespace

Application::Application(const UString& programFile) : title_(titleFromProgramFile(programFile)) {}

Application::~Application() {
    destroyForms();
}

Widgetset& Application::backend() const {
    return widgetset_ != nullptr ? *widgetset_ : platform::widgetset();
}

void Application::setTitle(const UString& title) {
    if (title == title_) return;
    title_ = title;
    backend().applicationChanged();
}

void Application::adoptForm(std::unique_ptr<Form> form) {
    Form& adopted = *form;
    forms_.push_back(std::move(form));
    // The main form is known while it is created, so that closing it from its own creation ends the program.
    if (mainForm_ == nullptr) mainForm_ = &adopted;
    adopted.create();
}

void Application::destroyForms() {
    mainForm_ = nullptr;
    while (!forms_.empty()) {
        std::unique_ptr<Form> last = std::move(forms_.back());
        forms_.pop_back();
        last.reset();
    }
}

void Application::run() {
    if (!terminated_ && mainForm_ != nullptr) mainForm_->show();
    backend().runMessageLoop();
}

void Application::terminate() {
    terminated_ = true;
}

void Application::processMessages() {
    backend().processMessages();
}

bool Application::processMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    return backend().processMessagesUntil(done, timeoutMs);
}

void Application::synchronize(const std::function<void()>& call) {
    if (crossThreadCalls_.onOwnerThread()) return call();
    Widgetset& widgetset = backend();
    crossThreadCalls_.callAndWait(call, [&widgetset] { widgetset.wakeMainThread(); });
}

void Application::waitForThread(const std::function<bool()>& done) {
    // Woken by each synchronized call and each signal; the periodic wake lets the window messages (painting, a
    // timer) run meanwhile too.
    constexpr int kLongestWaitMs = 50;
    for (;;) {
        const unsigned long long seen = crossThreadCalls_.signals();
        processMessages();
        runSynchronizedCalls();
        if (done()) return;
        crossThreadCalls_.waitForSignal(seen, kLongestWaitMs);
    }
}

void Application::handleException(std::exception_ptr failure) {
    if (onException) {
        onException(std::move(failure));
        return;
    }
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        messageDlg(platform::fromUtf8(error.what()), DialogType::Error, {DialogButton::Ok}, DialogButton::Ok);
    } catch (...) {
        messageDlg(u"Unknown exception", DialogType::Error, {DialogButton::Ok}, DialogButton::Ok);
    }
}

void Application::sleep(int ms) {
    backend().sleep(ms);
}

void Application::minimize() {
    if (minimized_) return;
    minimized_ = true;
    backend().applicationChanged();
    notify(minimizeHandlers_);
}

void Application::restore() {
    if (!minimized_) return;
    minimized_ = false;
    backend().applicationChanged();
    notify(restoreHandlers_);
}

int Application::subscribeMinimize(std::function<void()> handler) {
    minimizeHandlers_.emplace(nextTicket_, std::move(handler));
    return nextTicket_++;
}

int Application::subscribeRestore(std::function<void()> handler) {
    restoreHandlers_.emplace(nextTicket_, std::move(handler));
    return nextTicket_++;
}

void Application::unsubscribe(int ticket) {
    minimizeHandlers_.erase(ticket);
    restoreHandlers_.erase(ticket);
}

void Application::notify(const std::map<int, std::function<void()>>& handlers) {
    // A handler may subscribe or unsubscribe; the ones subscribed when the change happened are told.
    const auto snapshot = handlers;
    for (const auto& [ticket, handler] : snapshot) {
        if (handlers.contains(ticket)) handler();
    }
}

// The styles the platform ships with, "Windows" (the system's own look) first.
const std::vector<UString>& Application::styleNames() {
    static const std::vector<UString> names{
        u"Windows", u"Windows10", u"Windows11 Modern Light", u"Windows11 Modern Dark", u"Aqua Light Slate",
        u"Carbon",  u"Light"};
    return names;
}

// Style names are looked up without regard to case; the style keeps the spelling it was registered with.
bool Application::setStyle(const UString& name) {
    for (const UString& known : styleNames()) {
        if (!platform::sameText(known, name)) continue;
        if (known != styleName_) {
            styleName_ = known;
            backend().applicationChanged();
        }
        return true;
    }
    return false;
}

Application& application() {
    return platform::widgetset().application();
}

}  // namespace ui
