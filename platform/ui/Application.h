// The application object: title, main form, message loop, minimising, visual style and dialog texts. There is one
// per process; it lives in the installed widgetset (see ui::application()).
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/CrossThreadCalls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace ui {

class Widgetset;

class Application {
public:
    // `programFile` gives the first title: the file name without its extension, its first character as stored
    // and every later letter in lower case ("MyProgram.exe" → "Myprogram"), as the platform names it. Like
    // the platform, it cuts the name at its first full stop ("Tool.v2.exe" → "Tool").
    explicit Application(const UString& programFile);
    ~Application();

    const UString& title() const { return title_; }
    void setTitle(const UString& title);

    // Takes ownership of a form; the first form becomes the main form. Runs the form's onCreate.
    template <class F, class... Args>
    F& createForm(Args&&... args) {
        auto form = std::make_unique<F>(std::forward<Args>(args)...);
        F& created = *form;
        adoptForm(std::move(form));
        return created;
    }
    void adoptForm(std::unique_ptr<Form> form);
    Form* mainForm() const { return mainForm_; }
    // The owned forms in creation order; services that act on every form's components (the power handling) read it.
    const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }
    // Frees the owned forms, the last created first. A backend calls it first in its destructor, while it can still
    // stop the forms' timers and destroy their peers.
    void destroyForms();

    // Shows the main form and processes messages until terminate() is called.
    void run();
    void terminate();
    bool terminated() const { return terminated_; }
    // Lets waiting messages (timers, input, messages from other programs) run, then returns.
    void processMessages();
    // Processes messages until `done` answers true or `timeoutMs` has passed; returns done().
    bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs);
    // A plain wait: holds the thread for `ms` without handling any message, timer or input, so that nothing can
    // run in the middle of the caller's work. What arrives meanwhile is handled by the next message loop.
    void sleep(int ms);

    // Other threads. synchronize() runs `call` on the application's thread, through its message loop, and waits
    // for it; what the call throws is thrown again on the calling thread. On the application's thread it runs at
    // once. The loops of both backends run the waiting calls (runSynchronizedCalls).
    void synchronize(const std::function<void()>& call);
    void runSynchronizedCalls() { crossThreadCalls_.runPending(); }
    // On the application's thread: handles messages and synchronized calls until `done` answers true, waiting in
    // real time between them (the platform's TThread.WaitFor). Another thread wakes it with threadSignal() when
    // what `done` asks about changes.
    void waitForThread(const std::function<bool()>& done);
    void threadSignal() { crossThreadCalls_.signal(); }

    // The last resort for an exception that escapes an event handler the message loop ran (a timer, a click, a
    // message from another program): the loops hand it here and go on with the next message. When set, the
    // program's own handler is given it; otherwise the exception's text is shown in an error box. What the
    // handler itself throws leaves the loop.
    std::function<void(std::exception_ptr failure)> onException;
    void handleException(std::exception_ptr failure);

    void minimize();
    void restore();
    bool minimized() const { return minimized_; }
    // Observers of minimising and restoring (the tray icon); return a ticket for unsubscribing.
    int subscribeMinimize(std::function<void()> handler);
    int subscribeRestore(std::function<void()> handler);
    void unsubscribe(int ticket);

    // Visual styles by name. Applying a name that is not among styleNames() changes nothing and returns false.
    static const std::vector<UString>& styleNames();
    bool setStyle(const UString& name);
    const UString& styleName() const { return styleName_; }

    DialogTexts& dialogTexts() { return dialogTexts_; }

private:
    friend class Widgetset;
    // The widgetset this application belongs to (the installed one if none adopted it).
    Widgetset& backend() const;
    void notify(const std::map<int, std::function<void()>>& handlers);

    Widgetset* widgetset_ = nullptr;
    CrossThreadCalls crossThreadCalls_;
    UString title_;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
    bool minimized_ = false;
    UString styleName_ = u"Windows";
    DialogTexts dialogTexts_;
    int nextTicket_ = 1;
    std::map<int, std::function<void()>> minimizeHandlers_;
    std::map<int, std::function<void()>> restoreHandlers_;
};

// The process's application object (the installed widgetset's).
Application& application();

}  // namespace ui
