// A scroll box: an area that holds controls placed at positions of their own (thumbnails in rows), with the
// scroll positions of its content.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

class ScrollBox : public Control {
public:
    ScrollBox(Component* owner, UString name);
    UString className() const override { return u"TScrollBox"; }

    int horzScrollPosition() const { return horzPosition_; }
    int vertScrollPosition() const { return vertPosition_; }
    // Positions beyond the content are held at its edge; a change moves the children by the difference, as the
    // platform's scroll box moves its content.
    void setScrollPositions(int horizontal, int vertical);

    // The size of what the children cover, from the content's top-left corner.
    Rect contentRect() const;

protected:
    // The content may have grown or shrunk: the scroll bars follow.
    void alignChildren() override;

private:
    int horzPosition_ = 0;
    int vertPosition_ = 0;
};

}  // namespace ui
