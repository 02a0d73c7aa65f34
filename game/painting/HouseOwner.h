#pragma once
// The owner of the house: when the last wall is done it walks to the player, and on touching
// it hands over the reward half a second later; a second after that the level is won.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class HouseOwner : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "HouseOwner";
    static void Describe(platform::TypeBuilder<HouseOwner>& type);

    static constexpr float kGiveDelay = 0.5f;
    static constexpr float kWinDelay = 1.0f;
    static constexpr float kRewardHeight = 2.2f;  // the coin message rises from above the owner
    static constexpr float kSpeedDamping = 0.05f;

    platform::Handle<platform::SceneObject> playerCharacter;
    int reward = 100;

    // The house is finished: start walking to the player, once.
    void OnPaintEnd();

    bool activated() const { return activated_; }
    bool used() const { return used_; }

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnCollisionStart(platform::Collider& other) override;

private:
    void GivePlayer();
    void Giving();

    platform::Handle<platform::NavAgent> nma;
    platform::Handle<platform::Animator> anim;
    glm::vec3 lastPos{0.0f};
    bool activated_ = false;
    bool used_ = false;
};

}  // namespace game
