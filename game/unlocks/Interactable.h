#pragma once
// A base for things a painter can use by touching them; the stations relay through an
// InteractableArea's event instead, so nothing derives from it yet.

#include <string_view>

#include "platform/scene/Component.h"

namespace game {

class Interactable : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Interactable";

    virtual void OnInteract() {}
    virtual void OnInteract(platform::Component& /*interactorComponent*/) {}
};

}  // namespace game
