#pragma once
// One level of the player's painter: tank size, paint per second, speed and upgrade price.

#include <string_view>

#include "platform/content/DataAsset.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PlayerLevel final : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "PlayerLevel";
    static void Describe(platform::TypeBuilder<PlayerLevel>& type);

    float maxPaintInTank = 0.0f;
    float paintAmountPerAction = 0.0f;
    float movingSpeed = 0.0f;  // at full stick deflection, units per second
    int price = 0;             // of upgrading to this level
    int level = 0;             // shown by the upgrade panel
};

}  // namespace game
