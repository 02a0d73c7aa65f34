#pragma once
// A spot a painter uses by standing in its trigger (an "InteractableArea"-tagged object): every
// physics step a painter stands there, the area fires `onInteraction`, which the content wires
// to what the spot does (an upgrade station's Interact).

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/ContentEvent.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class InteractableArea : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "InteractableArea";
    static void Describe(platform::TypeBuilder<InteractableArea>& type);

    bool isOnlyForPlayer = false;
    platform::ContentEvent onInteraction;
};

}  // namespace game
