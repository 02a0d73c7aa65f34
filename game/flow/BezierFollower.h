#pragma once
// Starts the truck along its path: hands the path walker its speed and turns it to face the
// way it drives. Until then the content keeps the walker still (speed 0).

#include <string_view>

#include "platform/core/Object.h"
#include "platform/path/BezierWalker.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class BezierFollower : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BezierFollower";
    static void Describe(platform::TypeBuilder<BezierFollower>& type);

    bool followOnStart = false;
    float followSpeed = 0.1f;
    platform::Handle<platform::BezierWalker> walker;

    void StartFollow();
    bool isFollowing() const { return isFollowing_; }

protected:
    void OnFirstActive() override;

private:
    bool isFollowing_ = false;
};

}  // namespace game
