// A list of pictures of one size, chosen by index.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/ui/Graphics.h"

namespace ui {

using platform::Component;
using platform::NotifyEvent;
using platform::UString;

class ImageList : public Component {
public:
    ImageList(Component* owner, UString name, int width = 16, int height = 16);
    UString className() const override { return u"TImageList"; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Adds a picture of the list's size and returns its index.
    int add(Bitmap picture);
    int count() const { return static_cast<int>(images_.size()); }
    const Bitmap& at(int index) const { return images_.at(static_cast<std::size_t>(index)); }

private:
    int width_;
    int height_;
    std::vector<Bitmap> images_;
};

}  // namespace ui
