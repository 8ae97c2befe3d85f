// Visual controls: bounds, alignment, z-order among siblings, caption, colour, font, hint, popup menu and the mouse
// events. The model holds the state; a peer created by the widgetset realizes it (a real window under Win32, a
// simulated window or nothing in the in-memory backend) and is told of every change.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Desktop.h"
#include "platform/ui/Graphics.h"

namespace ui {

using platform::Component;
using platform::NotifyEvent;
using platform::UString;

class Control;
class PopupMenu;
class ControlPeer;

enum class Align { None, Top, Bottom, Left, Right, Client };
enum class MouseButton { Left, Right, Middle };

struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool left = false;  // mouse buttons held down
    bool right = false;
    bool middle = false;
};

using MouseEvent = std::function<void(Control& sender, MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(Control& sender, ShiftState shift, int x, int y)>;

// What changed, so that a peer updates only that.
enum class Property {
    Bounds,
    Visible,
    Enabled,
    Caption,
    Color,
    Font,
    ZOrder,
    Hint,
    Appearance,  // kind-specific looks: bevels, alignment, glyph, form style, progress, items
};

class Control : public Component {
public:
    Control(Component* owner, UString name);
    ~Control() override;

    // Parent and children. Children are kept back to front: the last one is on top.
    Control* parent() const { return parent_; }
    void setParent(Control* parent);
    const std::vector<Control*>& children() const { return children_; }
    void bringToFront();
    void sendToBack();
    // Position among the parent's children, 0 being the back.
    int zIndex() const;

    // Bounds within the parent's client area (for a form: on the screen).
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    const Rect& bounds() const { return bounds_; }
    void setBounds(int left, int top, int width, int height);
    void setLeft(int left) { setBounds(left, top(), width(), height()); }
    void setTop(int top) { setBounds(left(), top, width(), height()); }
    void setWidth(int width) { setBounds(left(), top(), width, height()); }
    void setHeight(int height) { setBounds(left(), top(), width(), height); }
    // The area children are laid out in, in the control's own coordinates.
    virtual Rect clientRect() const { return {0, 0, width(), height()}; }
    // The top-left corner of this control's client area on the screen.
    Point clientOrigin() const;

    // Alignment inside the parent, applied in the platform's order: top, bottom, left, right, then client.
    Align align() const { return align_; }
    void setAlign(Align align);

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Visible and every parent visible.
    bool showing() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    const UString& caption() const { return caption_; }
    void setCaption(const UString& caption);

    Color color() const { return color_; }
    void setColor(Color color);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    void setFontColor(Color color);

    const UString& hint() const { return hint_; }
    void setHint(const UString& hint);
    bool showHint = false;

    // Right-click menu; when a control has none, its parent's is used.
    PopupMenu* popupMenu() const { return popupMenu_; }
    void setPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }
    PopupMenu* effectivePopupMenu() const;

    bool doubleBuffered = false;
    // Room kept free on every side of a client-aligned control (the platform's AlignWithMargins with equal
    // margins).
    int alignMargins = 0;

    NotifyEvent onClick;
    NotifyEvent onDblClick;
    MouseEvent onMouseDown;
    MouseEvent onMouseUp;
    MouseMoveEvent onMouseMove;

    // What the user does, as the backends (and tests) report it. `x`, `y` are in this control's coordinates.
    virtual void click();
    void dblClick();
    virtual void mouseDown(MouseButton button, ShiftState shift, int x, int y);
    void mouseUp(MouseButton button, ShiftState shift, int x, int y);
    void mouseMove(ShiftState shift, int x, int y);
    // A right-click at a point of this control: pops up the effective popup menu there. Returns whether a menu
    // was shown.
    bool contextPopup(int x, int y);

    // The realization of this control; created with the parent's, or on first need for a form.
    ControlPeer* peer() const { return peer_.get(); }
    // Creates the peers of this control and of all its children that do not have one yet.
    void createPeers();
    // The window that realizes this control (0 when none).
    platform::WindowHandle windowHandle() const;

    // Components made at run time (tabs, thumbnails) belong to the control they are made for, which frees them
    // with itself, the last made first, as the platform's owner frees its components. destroyOwned() frees one
    // before that.
    template <class C, class... Args>
    C& createOwned(Args&&... args) {
        auto component = std::make_unique<C>(this, std::forward<Args>(args)...);
        C& made = *component;
        created_.push_back(std::move(component));
        return made;
    }
    void destroyOwned(Component& component);

    // Draws the control again (its owner decides how it looks, as an owner-drawn list does).
    void invalidate() { changed(Property::Appearance); }

    // Lays out the aligned children again; called whenever bounds or alignments change.
    void realign();
    // While alignment is disabled (counted, as the platform's DisableAlign/EnableAlign), neither this control nor any
    // control inside it is realigned; the last enableAlign() lays out the whole subtree once. A form keeps it
    // disabled while its constructor places the components at their design positions (see Form).
    void disableAlign();
    void enableAlign();

protected:
    void changed(Property property);
    // Called by realign() for controls that size their children otherwise.
    virtual void alignChildren();
    // Destroys the peers of this control and of everything inside it, innermost first.
    void destroyPeers();

private:
    void removeChild(Control* child);
    void changeBoundsQuietly(const Rect& bounds);
    bool alignSuspended() const;
    void realignSubtree();

    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    Rect bounds_;
    Align align_ = Align::None;
    bool visible_ = true;
    bool enabled_ = true;
    UString caption_;
    Color color_ = colors::BtnFace;
    Font font_;
    UString hint_;
    PopupMenu* popupMenu_ = nullptr;
    std::unique_ptr<ControlPeer> peer_;
    std::vector<std::unique_ptr<Component>> created_;
    bool realigning_ = false;
    int alignDisabled_ = 0;
};

}  // namespace ui
