#pragma once
// The hand-off to the next painting job: the player's painter climbs into the truck and
// vanishes, the truck drives off along its path a second later, the screen fades and the next
// job loads. Content wires StartJob to the trigger by the truck; only the first call acts.

#include <string_view>

#include "game/flow/BezierFollower.h"
#include "game/painting/Player.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class JobStarter : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "JobStarter";
    static void Describe(platform::TypeBuilder<JobStarter>& type);

    static constexpr float kTruckDelay = 1.0f;
    static constexpr float kFadeDelay = 0.8f;
    static constexpr float kLoadDelay = 0.8f;

    platform::Handle<Player> player;

    void StartJob();
    bool used() const { return used_; }
    BezierFollower* truckFollower() const { return truckFollower_.get(); }

protected:
    void OnFirstActive() override;

private:
    void ActivateTruck();
    void FadeOut();
    void StartNewLevel();

    platform::Handle<BezierFollower> truckFollower_;
    bool used_ = false;
};

}  // namespace game
