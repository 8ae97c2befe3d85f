// The notification-area icon: a picture from an image list, a hint of several lines, a right-click menu, a click
// event, and minimise-to-tray (while on, minimising the application hides the main form and leaves the icon).
#pragma once

#include <memory>

#include "platform/Component.h"

namespace ui {

using platform::Component;
using platform::NotifyEvent;
using platform::UString;

class Application;
class ImageList;
class PopupMenu;
class TrayIconPeer;

class TCoolTrayIcon2 : public Component {
public:
    TCoolTrayIcon2(Component* owner, UString name);
    ~TCoolTrayIcon2() override;
    UString className() const override { return u"TCoolTrayIcon2"; }

    void setIcons(ImageList* icons);
    ImageList* icons() const { return icons_; }
    int iconIndex() const { return iconIndex_; }
    void setIconIndex(int index);

    // Lines are separated by "\r".
    const UString& hint() const { return hint_; }
    void setHint(const UString& hint);

    PopupMenu* popupMenu = nullptr;
    NotifyEvent onClick;

    bool minimizeToTray() const { return minimizeToTray_; }
    void setMinimizeToTray(bool on);

    bool iconVisible() const { return iconVisible_; }
    void setIconVisible(bool visible);

    // What the user does with the icon.
    void click();
    void rightClick(int screenX, int screenY);

    TrayIconPeer* peer() const { return peer_.get(); }

private:
    void update();
    void subscribe();
    void applicationMinimized();
    void applicationRestored();

    ImageList* icons_ = nullptr;
    int iconIndex_ = 0;
    UString hint_;
    bool minimizeToTray_ = false;
    bool iconVisible_ = true;
    // The application the icon listens to (from the first setMinimizeToTray(true) on) and whether the icon hid the
    // main form, so that a restore shows again only what the icon hid.
    Application* application_ = nullptr;
    int minimizeSubscription_ = 0;
    int restoreSubscription_ = 0;
    bool hidMainForm_ = false;
    std::unique_ptr<TrayIconPeer> peer_;
};

}  // namespace ui
