#include "platform/ui/Control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Assert.h"
#include "platform/Platform.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Widgetset.h"

namespace ui {

namespace {

// Whether `candidate` should be laid out before `placed` among the children of one alignment. The platform
// orders them by where they stand now: top to bottom, bottom to top, left to right, right to left. On a tie a
// later child goes after for top and left but before for bottom and right, as the platform's comparisons
// (strict for top and left, not strict for bottom and right) make it.
bool alignsBefore(const Control& candidate, const Control& placed, Align align) {
    switch (align) {
        case Align::Top:
            return candidate.top() < placed.top();
        case Align::Bottom:
            return candidate.top() + candidate.height() >= placed.top() + placed.height();
        case Align::Left:
            return candidate.left() < placed.left();
        case Align::Right:
            return candidate.left() + candidate.width() >= placed.left() + placed.width();
        default:
            return false;
    }
}

// Marks a control as being realigned for as long as the layout runs, also when a peer throws.
class RealignGuard {
public:
    explicit RealignGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RealignGuard() { flag_ = false; }
    RealignGuard(const RealignGuard&) = delete;
    RealignGuard& operator=(const RealignGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

Control::Control(Component* owner, UString name) : Component(owner, std::move(name)) {}

Control::~Control() {
    while (!created_.empty()) {
        // Taken out of the list first: a component going may free others made for this control.
        std::unique_ptr<Component> last = std::move(created_.back());
        created_.pop_back();
        last.reset();
    }
    destroyPeers();
    // Children outlive a parent only as loose controls; they are no longer part of any tree.
    for (Control* child : children_) child->parent_ = nullptr;
    children_.clear();
    if (parent_ != nullptr) parent_->removeChild(this);
}

void Control::destroyOwned(Component& component) {
    auto it = std::find_if(created_.begin(), created_.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == created_.end()) throw std::invalid_argument("the component was not made for this control");
    std::unique_ptr<Component> going = std::move(*it);
    created_.erase(it);
    going.reset();
}

void Control::setParent(Control* parent) {
    if (parent == parent_) return;
    for (const Control* c = parent; c != nullptr; c = c->parent_) {
        if (c == this) throw std::invalid_argument("a control cannot be placed inside itself");
    }
    // The realization belongs to the old parent's window; the new parent realizes the control anew.
    destroyPeers();
    if (parent_ != nullptr) parent_->removeChild(this);
    parent_ = parent;
    if (parent_ == nullptr) return;
    parent_->children_.push_back(this);
    if (parent_->peer_ != nullptr) createPeers();
    parent_->realign();
}

void Control::removeChild(Control* child) {
    // A control stands once in its parent's list: setParent adds it only when the parent changes.
    const auto removed = std::erase(children_, child);
    KF_ASSERT(removed == 1);
    realign();
}

void Control::bringToFront() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        std::erase(siblings, this);
        siblings.push_back(this);
    }
    changed(Property::ZOrder);
}

void Control::sendToBack() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        std::erase(siblings, this);
        siblings.insert(siblings.begin(), this);
    }
    changed(Property::ZOrder);
}

int Control::zIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    KF_ASSERT(at != siblings.end());
    return static_cast<int>(at - siblings.begin());
}

void Control::setBounds(int left, int top, int width, int height) {
    const Rect bounds{left, top, width, height};
    if (bounds == bounds_) return;
    bounds_ = bounds;
    changed(Property::Bounds);
    // An aligned control cannot be placed freely: the parent puts it back where its alignment says.
    if (parent_ != nullptr && align_ != Align::None) parent_->realign();
    realign();
}

void Control::changeBoundsQuietly(const Rect& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    changed(Property::Bounds);
    realign();
}

Point Control::clientOrigin() const {
    if (parent_ == nullptr) return {left(), top()};
    const Point origin = parent_->clientOrigin();
    return {origin.x + left(), origin.y + top()};
}

void Control::setAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    if (parent_ != nullptr) parent_->realign();
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed(Property::Visible);
    // Hidden controls take no part in alignment, so the siblings move up or make room.
    if (parent_ != nullptr && align_ != Align::None) parent_->realign();
}

bool Control::showing() const {
    for (const Control* c = this; c != nullptr; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed(Property::Enabled);
}

void Control::setCaption(const UString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    changed(Property::Caption);
}

void Control::setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    changed(Property::Color);
}

void Control::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    changed(Property::Font);
}

void Control::setFontColor(Color color) {
    Font font = font_;
    font.color = color;
    setFont(font);
}

void Control::setHint(const UString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    changed(Property::Hint);
}

PopupMenu* Control::effectivePopupMenu() const {
    for (const Control* c = this; c != nullptr; c = c->parent_) {
        if (c->popupMenu_ != nullptr) return c->popupMenu_;
    }
    return nullptr;
}

void Control::click() {
    if (onClick) onClick(*this);
}

void Control::dblClick() {
    if (onDblClick) onDblClick(*this);
}

void Control::mouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (onMouseDown) onMouseDown(*this, button, shift, x, y);
}

void Control::mouseUp(MouseButton button, ShiftState shift, int x, int y) {
    if (onMouseUp) onMouseUp(*this, button, shift, x, y);
}

void Control::mouseMove(ShiftState shift, int x, int y) {
    if (onMouseMove) onMouseMove(*this, shift, x, y);
}

bool Control::contextPopup(int x, int y) {
    PopupMenu* menu = effectivePopupMenu();
    if (menu == nullptr) return false;
    const Point origin = clientOrigin();
    menu->popup(origin.x + x, origin.y + y);
    return true;
}

void Control::createPeers() {
    // Parents first: a child's window goes inside its parent's.
    if (peer_ == nullptr) peer_ = platform::widgetset().createPeer(*this);
    for (Control* child : children_) child->createPeers();
}

void Control::destroyPeers() {
    for (Control* child : children_) child->destroyPeers();
    peer_.reset();
}

platform::WindowHandle Control::windowHandle() const {
    return peer_ != nullptr ? peer_->handle() : 0;
}

void Control::changed(Property property) {
    if (peer_ != nullptr) peer_->update(property);
}

bool Control::alignSuspended() const {
    for (const Control* c = this; c != nullptr; c = c->parent_) {
        if (c->alignDisabled_ > 0) return true;
    }
    return false;
}

void Control::disableAlign() {
    ++alignDisabled_;
}

void Control::enableAlign() {
    if (alignDisabled_ == 0) return;
    if (--alignDisabled_ == 0) realignSubtree();
}

void Control::realignSubtree() {
    realign();
    for (Control* child : children_) child->realignSubtree();
}

void Control::realign() {
    if (realigning_ || alignSuspended()) return;
    RealignGuard guard(realigning_);
    alignChildren();
}

void Control::alignChildren() {
    // Only under realign's guard, which keeps a child's move from realigning this control again midway.
    KF_ASSERT(realigning_);
    // Laying out moves controls but never changes the tree: `order` below holds pointers into it.
    const std::size_t childCount = children_.size();
    Rect space = clientRect();
    for (Align align : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        std::vector<Control*> order;
        for (Control* child : children_) {
            if (child->align_ != align || !child->visible_) continue;
            auto at = std::find_if(order.begin(), order.end(),
                                   [&](const Control* placed) { return alignsBefore(*child, *placed, align); });
            order.insert(at, child);
        }
        for (Control* child : order) {
            KF_ASSERT(child->parent_ == this && children_.size() == childCount);
            // Space can run out; a control then shrinks to nothing rather than to a negative size.
            const int width = std::max(0, space.width);
            const int height = std::max(0, space.height);
            switch (align) {
                case Align::Top:
                    child->changeBoundsQuietly({space.left, space.top, width, child->height()});
                    space.top += child->height();
                    space.height -= child->height();
                    break;
                case Align::Bottom:
                    child->changeBoundsQuietly(
                        {space.left, space.top + space.height - child->height(), width, child->height()});
                    space.height -= child->height();
                    break;
                case Align::Left:
                    child->changeBoundsQuietly({space.left, space.top, child->width(), height});
                    space.left += child->width();
                    space.width -= child->width();
                    break;
                case Align::Right:
                    child->changeBoundsQuietly(
                        {space.left + space.width - child->width(), space.top, child->width(), height});
                    space.width -= child->width();
                    break;
                case Align::Client:
                    // Every client-aligned control gets the whole space that is left; they overlap.
                    child->changeBoundsQuietly({space.left + child->alignMargins, space.top + child->alignMargins,
                                                std::max(0, width - 2 * child->alignMargins),
                                                std::max(0, height - 2 * child->alignMargins)});
                    break;
                case Align::None:
                    break;
            }
        }
    }
}

}  // namespace ui
