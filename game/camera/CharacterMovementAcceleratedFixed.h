#pragma once
// The runner controller that moves in the physics step. Drags made while it is switched off
// add up and are applied together in the first frame after it is switched on.

#include <string_view>

#include "game/camera/RunnerMovement.h"
#include "platform/core/Object.h"

namespace game {

class CharacterMovementAcceleratedFixed : public RunnerMovement {
public:
    static constexpr std::string_view kTypeName = "CharacterMovementAcceleratedFixed";
    static void Describe(platform::TypeBuilder<CharacterMovementAcceleratedFixed>& type);

    // The last one created.
    static inline platform::Handle<CharacterMovementAcceleratedFixed> instance;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace game
