#include "platform/ui/TrayIcon.h"

#include "platform/Platform.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Widgetset.h"

namespace ui {

TCoolTrayIcon2::TCoolTrayIcon2(Component* owner, UString name) : Component(owner, std::move(name)) {}

TCoolTrayIcon2::~TCoolTrayIcon2() {
    if (application_ != nullptr) {
        application_->unsubscribe(minimizeSubscription_);
        application_->unsubscribe(restoreSubscription_);
    }
}

void TCoolTrayIcon2::setIcons(ImageList* icons) {
    icons_ = icons;
    update();
}

void TCoolTrayIcon2::setIconIndex(int index) {
    iconIndex_ = index;
    update();
}

void TCoolTrayIcon2::setHint(const UString& hint) {
    hint_ = hint;
    update();
}

void TCoolTrayIcon2::setIconVisible(bool visible) {
    iconVisible_ = visible;
    update();
}

void TCoolTrayIcon2::setMinimizeToTray(bool on) {
    minimizeToTray_ = on;
    if (on) subscribe();
}

void TCoolTrayIcon2::click() {
    if (onClick) onClick(*this);
}

void TCoolTrayIcon2::rightClick(int screenX, int screenY) {
    if (popupMenu != nullptr) popupMenu->popup(screenX, screenY);
}

// The icon appears in the notification area the first time there is something to show.
void TCoolTrayIcon2::update() {
    if (peer_ == nullptr) peer_ = platform::widgetset().createTrayIconPeer(*this);
    peer_->update();
}

// The subscriptions stay once made: the restore has to bring back a form the icon hid even after
// minimise-to-tray was turned off in the meantime.
void TCoolTrayIcon2::subscribe() {
    if (application_ != nullptr) return;
    application_ = &application();
    minimizeSubscription_ = application_->subscribeMinimize([this] { applicationMinimized(); });
    restoreSubscription_ = application_->subscribeRestore([this] { applicationRestored(); });
}

void TCoolTrayIcon2::applicationMinimized() {
    if (!minimizeToTray_) return;
    Form* main = application_->mainForm();
    if (main != nullptr && main->visible()) {
        main->hide();
        hidMainForm_ = true;
    }
    // Only the icon is left to bring the program back, so it must be there.
    if (!iconVisible_) setIconVisible(true);
}

void TCoolTrayIcon2::applicationRestored() {
    if (!hidMainForm_) return;
    hidMainForm_ = false;
    if (Form* main = application_->mainForm()) main->show();
}

}  // namespace ui
