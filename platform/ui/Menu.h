// Menu items and popup menus.
#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"

namespace ui {

using platform::Component;
using platform::NotifyEvent;
using platform::UString;

class MenuItem : public Component {
public:
    MenuItem(Component* owner, UString name, UString caption = {});
    UString className() const override { return u"TMenuItem"; }

    // A caption of "-" makes the item a separator.
    UString caption;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    bool isSeparator() const { return caption == u"-"; }

    NotifyEvent onClick;
    // What a click of the user does: nothing for a disabled item or a separator.
    void click();
};

class PopupMenu : public Component {
public:
    PopupMenu(Component* owner, UString name);
    UString className() const override { return u"TPopupMenu"; }

    // The items in their order; the menu does not own them (they are members of the form, like the menu).
    std::vector<MenuItem*> items;
    void add(MenuItem& item) { items.push_back(&item); }
    // A separator the menu owns, for menus built in code.
    void addSeparator();

    // Shows the menu at a screen point and lets the user choose (the in-memory backend records the popup).
    void popup(int screenX, int screenY);

private:
    std::vector<std::unique_ptr<MenuItem>> ownedSeparators_;
};

}  // namespace ui
