#pragma once
// Marks an object as a paintable wall in the content; it has no behaviour of its own.

#include <string_view>

#include "platform/scene/Component.h"

namespace game {

class PaintableWall final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PaintableWall";
};

}  // namespace game
