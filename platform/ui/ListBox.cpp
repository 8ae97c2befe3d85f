#include "platform/ui/ListBox.h"

namespace ui {

namespace {
// How the "Windows" style draws a selected item.
constexpr Color kHighlight = rgb(0, 120, 215);
constexpr Color kHighlightText = colors::White;
}  // namespace

// The platform's default list box size.
ListBox::ListBox(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 121, 97);
}

void ListBox::setItems(std::vector<UString> items) {
    items_ = std::move(items);
    itemIndex_ = -1;  // new items, as the platform does, start without a selection
    changed(Property::Appearance);
}

void ListBox::addItem(const UString& item) {
    items_.push_back(item);
    changed(Property::Appearance);
    if (onItemAdded) onItemAdded(item);
}

void ListBox::clear() {
    setItems({});
}

void ListBox::setItemIndex(int index) {
    // An index outside the items selects nothing, as the list control answers it.
    if (index < 0 || index >= count()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    changed(Property::Appearance);
}

ListItemDrawing ListBox::drawingOf(int index) {
    ListItemDrawing item;
    item.index = index;
    item.selected = index == itemIndex_;
    item.text = items_.at(static_cast<std::size_t>(index));
    if (item.selected) {
        item.textColor = kHighlightText;
        item.backgroundColor = kHighlight;
    }
    if (onDrawItem) onDrawItem(*this, item);
    return item;
}

void ListBox::selectByUser(int index) {
    setItemIndex(index);
    click();
}

}  // namespace ui
