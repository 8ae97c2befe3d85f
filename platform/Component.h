// The root of the component model: a named object owned by a form, with a tag, as the platform's library has.
// It sits below both the user interface and the data layer, whose connections and queries are components too.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Text.h"

namespace platform {

class Component;

using NotifyEvent = std::function<void(Component& sender)>;

class Component {
public:
    Component(Component* owner, UString name) : owner_(owner), name_(std::move(name)) {
        if (owner_ != nullptr) owner_->owned_.push_back(this);
    }
    virtual ~Component() {
        if (owner_ != nullptr) std::erase(owner_->owned_, this);
        for (Component* c : owned_) c->owner_ = nullptr;
    }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const UString& name() const { return name_; }
    Component* owner() const { return owner_; }
    // The components this one owns, in creation order (the platform's Components list). Ownership here is a
    // naming relation: a form's components are its members and live as long as the form.
    const std::vector<Component*>& components() const { return owned_; }

    // The class name the platform's library gives this kind of component ("TPanel", "TTimer"); the Win32 backend
    // registers its windows under it, so automation tools see familiar classes.
    virtual UString className() const = 0;

    long tag = 0;

private:
    Component* owner_;
    UString name_;
    std::vector<Component*> owned_;
};

}  // namespace platform
