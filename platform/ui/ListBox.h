// A list of text items with one selected item; optionally drawn by its owner.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

struct ListItemDrawing {
    int index = 0;
    bool selected = false;
    // What the owner decides to show for the item.
    UString text;
    Color textColor = colors::Black;
    Color backgroundColor = colors::White;
};

class ListBox : public Control {
public:
    ListBox(Component* owner, UString name);
    UString className() const override { return u"TListBox"; }

    const std::vector<UString>& items() const { return items_; }
    void setItems(std::vector<UString> items);
    void addItem(const UString& item);
    void clear();
    // Told of each item addItem puts at the end of the list, once it is there; for a follower that must have
    // every line the moment it arrives, such as a log written to a file as it grows.
    std::function<void(const UString& item)> onItemAdded;
    int count() const { return static_cast<int>(items_.size()); }

    // -1 when nothing is selected.
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);

    // When set, the list is owner-drawn: the owner fills in how each item looks.
    std::function<void(ListBox& sender, ListItemDrawing& item)> onDrawItem;
    // How item `index` looks now (asks onDrawItem when owner-drawn).
    ListItemDrawing drawingOf(int index);

    // A click that selects an item (as the user makes it).
    void selectByUser(int index);

private:
    std::vector<UString> items_;
    int itemIndex_ = -1;
};

}  // namespace ui
