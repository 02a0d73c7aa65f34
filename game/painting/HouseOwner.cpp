/*
 * Walks the owner to the player and pays the reward, as a one-way sequence kept in two flags.
 * OnPaintEnd sets activated_, which lets the physics step move the owner; touching the player sets
 * used_, which stops the walk and starts the delayed Giving. Neither flag is ever cleared here, so
 * the reward is handed over once.
 */
#include "game/painting/HouseOwner.h"

#include <glm/geometric.hpp>

#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void HouseOwner::Describe(platform::TypeBuilder<HouseOwner>& type) {
    type.Field("playerCharacter", &HouseOwner::playerCharacter)
        .Field("reward", &HouseOwner::reward, 0, 1000000000)
        .Operation("OnPaintEnd", &HouseOwner::OnPaintEnd)
        .Operation("Giving", &HouseOwner::Giving);
}

void HouseOwner::OnFirstActive() {
    nma = object().GetComponent<platform::NavAgent>();
    if (platform::NavAgent* agent = nma.get())
        agent->updatePosition = false;  // the owner moves itself with the agent's velocity
    // A tagged player in the scene replaces the one set by content, which stays as the fallback.
    if (platform::SceneObject* player = world().FindWithTag("Player"))
        playerCharacter = player;
    anim = object().GetComponent<platform::Animator>();
    lastPos = object().position();
}

void HouseOwner::OnPaintEnd() {
    // Without a player the flag stays unset, so a later call can still start the walk.
    if (!playerCharacter || activated_ || used_)
        return;
    activated_ = true;
    platform::Log::Info("Activated character");
}

void HouseOwner::OnPhysicsStep() {
    if (!activated_ || used_)
        return;
    platform::SceneObject* player = playerCharacter.get();
    platform::NavAgent* agent = nma.get();
    if (player && agent) {
        // Planned again every step: the owner follows a moving player.
        agent->SetDestination(player->position());
        // Velocity is per second: at 2 units per second and a 0.02 s step the owner moves 0.04
        // units.
        object().SetPosition(object().position() + agent->velocity() * time().DeltaTime());
    }
    // Measured from where the owner stood when the level began, so it stays above zero.
    if (platform::Animator* animator = anim.get())
        animator->SetFloat("speed", glm::distance(object().position(), lastPos), kSpeedDamping,
                           time().DeltaTime());
}

void HouseOwner::OnCollisionStart(platform::Collider& other) {
    if (!used_ && activated_ && other.object().CompareTag("Player"))
        GivePlayer();
}

void HouseOwner::GivePlayer() {
    if (used_)
        return;
    // Set before the delay begins, so further contacts during the half second cannot queue a
    // second reward.
    used_ = true;
    if (platform::Animator* animator = anim.get())
        animator->SetTrigger("give");
    platform::Log::Info("Giving money");
    Invoke("Giving", kGiveDelay);
}

void HouseOwner::Giving() {
    // Without a manager neither the reward nor the win follows, and used_ prevents another try.
    GameManager* manager = GameManager::instance.get();
    if (!manager)
        return;
    manager->AddCurrency(reward, object().position() + kRewardHeight * platform::math::kUp, true);
    manager->Invoke("Win", kWinDelay);
}

}  // namespace game
