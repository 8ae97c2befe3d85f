#include "platform/ui/Menu.h"

#include "platform/Platform.h"
#include "platform/ui/Widgetset.h"

namespace ui {

MenuItem::MenuItem(Component* owner, UString name, UString caption)
    : Component(owner, std::move(name)), caption(std::move(caption)) {}

void MenuItem::click() {
    // The user cannot choose an item that is disabled, hidden or a separator.
    if (!enabled || !visible || isSeparator()) return;
    if (onClick) onClick(*this);
}

PopupMenu::PopupMenu(Component* owner, UString name) : Component(owner, std::move(name)) {}

void PopupMenu::addSeparator() {
    auto separator = std::make_unique<MenuItem>(this, UString{}, u"-");
    items.push_back(separator.get());
    ownedSeparators_.push_back(std::move(separator));
}

void PopupMenu::popup(int screenX, int screenY) {
    platform::widgetset().popup(*this, {screenX, screenY});
}

}  // namespace ui
