#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Marks a pipe that a purchase built; it does nothing itself.
class BuiltPipeBehaviour : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BuiltPipeBehaviour";
    static void Describe(platform::TypeBuilder<BuiltPipeBehaviour>&) {}
};

}  // namespace game
