#include "platform/ui/Image.h"

#include <algorithm>

namespace ui {

// The platform's default picture control size.
Image::Image(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 105, 105);
}

void Image::setPicture(Bitmap picture) {
    picture_ = std::move(picture);
    changed(Property::Appearance);
}

void Image::setLayout(bool center, bool proportional, bool stretch) {
    center_ = center;
    proportional_ = proportional;
    stretch_ = stretch;
    changed(Property::Appearance);
}

Rect Image::pictureRect() const {
    if (picture_.width <= 0 || picture_.height <= 0) return {};
    int drawnWidth = picture_.width;
    int drawnHeight = picture_.height;
    const bool larger = drawnWidth > width() || drawnHeight > height();
    if (proportional_ && (larger || stretch_) && width() > 0 && height() > 0) {
        // The side that needs the smaller factor decides; the other keeps the proportions (in integers, so that
        // the picture never ends a pixel beyond the control).
        if (static_cast<long long>(width()) * picture_.height <= static_cast<long long>(height()) * picture_.width) {
            drawnWidth = width();
            drawnHeight =
                std::max(1, static_cast<int>(static_cast<long long>(picture_.height) * width() / picture_.width));
        } else {
            drawnHeight = height();
            drawnWidth =
                std::max(1, static_cast<int>(static_cast<long long>(picture_.width) * height() / picture_.height));
        }
    } else if (stretch_ && !proportional_) {
        drawnWidth = width();
        drawnHeight = height();
    }
    if (!center_) return {0, 0, drawnWidth, drawnHeight};
    return {(width() - drawnWidth) / 2, (height() - drawnHeight) / 2, drawnWidth, drawnHeight};
}

}  // namespace ui
