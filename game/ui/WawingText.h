#pragma once
// A label marker without behaviour, kept so content that names it still loads.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class WawingText : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "WawingText";
    static void Describe(platform::TypeBuilder<WawingText>&) {}
};

}  // namespace game
