#pragma once
// A marker for models that designers dress up in the content; it has no behaviour.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class ModelCustomizer : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ModelCustomizer";
    static void Describe(platform::TypeBuilder<ModelCustomizer>&) {}
};

}  // namespace game
