#pragma once
// Removes a coin icon a fixed time after it first became active, whether or not its flight is over.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class UICollectibleBehavior : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UICollectibleBehavior";
    static void Describe(platform::TypeBuilder<UICollectibleBehavior>& type);

    float deathTime = 1.0f;  // seconds

protected:
    void OnFirstActive() override;

private:
    void Die();
};

}  // namespace game
