#pragma once
// Takes its material from the active zoning palette, as soon as the zoning manager is ready.

#include <string_view>

#include "game/services/ZoningIndices.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class ZonableObject : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ZonableObject";
    static void Describe(platform::TypeBuilder<ZonableObject>& type);

    static constexpr float kRetrySeconds = 0.1f;

    Materials material = Materials::GROUND;

    void ApplyMaterial();

protected:
    void OnFirstActive() override;
};

}  // namespace game
