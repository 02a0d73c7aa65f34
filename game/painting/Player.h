#pragma once
// The painter the person playing steers with the on-screen joystick: every physics step it
// turns towards the stick and drives its rigid body, then paints like every painter. Its level
// (stored as "Player_level") selects the record of tank size, paint per second and speed.

#include <string>
#include <string_view>
#include <vector>

#include "game/painting/Painter.h"
#include "game/painting/PlayerLevel.h"
#include "game/painting/PlayerLevelCanvas.h"
#include "platform/animation/Animator.h"
#include "platform/content/DataAsset.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/physics/RigidBody.h"

namespace game {

class Player : public Painter {
public:
    static constexpr std::string_view kTypeName = "Player";
    static void Describe(platform::TypeBuilder<Player>& type);

    // Share of the remaining turn towards the stick per physics step (not scaled by time).
    static constexpr float kTurn = 0.9f;
    // Velocity kept per physics step once the stick is released.
    static constexpr float kGlide = 0.8f;
    static constexpr float kMessageGateSeconds = 0.8f;
    // A pick-up of more than this share of the tank is felt.
    static constexpr float kCollectShare = 0.15f;
    static constexpr float kSpeedDamping = 0.1f;

    platform::Handle<platform::RigidBody> physicsBody;
    platform::Handle<platform::VirtualJoystick> joystick;
    std::vector<platform::AssetRef<PlayerLevel>> playerLevels;  // index = level
    platform::Handle<platform::Animator> anim;
    bool canDisplayMessage = true;
    bool canMove = true;
    platform::Handle<PlayerLevelCanvas> playerLevelCanvas;

    void AddPaint(float amount) override;
    void CheckPainterStats() override;
    void SavePainterStats() override;
    void CompletedWall() override;
    // Shows text rising from the player; unless ignoreFlag, at most one every 0.8 s.
    bool DisplayStatusMessage(const std::string& text, bool ignoreFlag);

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnPaint() override;

private:
    void Steer();
    void UpdateAnimator();
    void EnableCanDisplayMessage();
};

}  // namespace game
