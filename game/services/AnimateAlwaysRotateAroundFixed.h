#pragma once
// Orbits its object around a target about a world axis in the physics step.

#include <string_view>

#include "game/services/DecorativeMotion.h"

namespace game {

class AnimateAlwaysRotateAroundFixed : public OrbitAroundTarget {
public:
    static constexpr std::string_view kTypeName = "AnimateAlwaysRotateAroundFixed";
    static void Describe(platform::TypeBuilder<AnimateAlwaysRotateAroundFixed>& type);

protected:
    void OnPhysicsStep() override;
};

}  // namespace game
