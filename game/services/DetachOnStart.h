#pragma once
// Leaves its parent when it first runs, keeping its place in the world (a prop placed inside a
// moving object for convenience).

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class DetachOnStart : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "DetachOnStart";
    static void Describe(platform::TypeBuilder<DetachOnStart>& type);

protected:
    void OnFirstActive() override;
};

}  // namespace game
