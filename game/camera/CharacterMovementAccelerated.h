#pragma once
// The runner controller that moves in the frame, with the frame time; its wall bounds still
// follow the physics step. Drags made while it is switched off are dropped.

#include <string_view>

#include "game/camera/RunnerMovement.h"
#include "platform/core/Object.h"

namespace game {

class CharacterMovementAccelerated : public RunnerMovement {
public:
    static constexpr std::string_view kTypeName = "CharacterMovementAccelerated";
    static void Describe(platform::TypeBuilder<CharacterMovementAccelerated>& type);

    // The last one created.
    static inline platform::Handle<CharacterMovementAccelerated> instance;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace game
