#include "platform/ui/ImageList.h"

#include "platform/Error.h"

namespace ui {

ImageList::ImageList(Component* owner, UString name, int width, int height)
    : Component(owner, std::move(name)), width_(width), height_(height) {}

int ImageList::add(Bitmap picture) {
    // Every image of a list has the list's size; the platform refuses others with this text.
    if (picture.width != width_ || picture.height != height_ ||
        picture.pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        throw platform::Error(u"Invalid image size");
    }
    images_.push_back(std::move(picture));
    return count() - 1;
}

}  // namespace ui
