#pragma once
// Spins its object about its own axes in the physics step.

#include <string_view>

#include "game/services/DecorativeMotion.h"

namespace game {

class AnimateAlwaysRotateFixed : public SpinAboutOwnAxes {
public:
    static constexpr std::string_view kTypeName = "AnimateAlwaysRotateFixed";
    static void Describe(platform::TypeBuilder<AnimateAlwaysRotateFixed>& type);

protected:
    void OnPhysicsStep() override;
};

}  // namespace game
