// The components of every form the application owns, as the services that act on all of a kind (the transaction
// restart, the power handling) visit them: form by form in creation order, each form's own components in theirs.
#pragma once

#include <vector>

#include "platform/ui/Application.h"

namespace toolbox {

template <class T>
struct OwnedComponent {
    ui::Form* form;
    T* component;
};

// Every component of class T (or derived from it) owned directly by one of the application's forms. The list is
// taken up front: visiting may show modal boxes, whose message loop can create forms.
template <class T>
std::vector<OwnedComponent<T>> applicationComponents() {
    std::vector<OwnedComponent<T>> found;
    for (const auto& form : ui::application().forms()) {
        for (platform::Component* component : form->components()) {
            if (auto* wanted = dynamic_cast<T*>(component)) found.push_back({form.get(), wanted});
        }
    }
    return found;
}

}  // namespace toolbox
