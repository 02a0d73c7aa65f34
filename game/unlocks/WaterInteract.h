#pragma once
// An object that splashes the first time it enters water (a trigger tagged "Water"), and only
// then.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class WaterInteract : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "WaterInteract";
    static void Describe(platform::TypeBuilder<WaterInteract>& type);

    static constexpr int kSplashEffect = 0;
    static constexpr float kSplashLift = 0.02f;  // above the water's surface

    bool used() const { return used_; }

protected:
    // After the splash, for objects that do more when they get wet.
    virtual void OnInteract() {}
    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool used_ = false;
};

}  // namespace game
