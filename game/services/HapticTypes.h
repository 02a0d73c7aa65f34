#pragma once
// The game's vibration kinds. 0 to 9 are the haptics facility's presets of the same name and
// number; Custom and Collect are only the cool-down keys of the painting and pick-up haptics.

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
    Custom = 10,
    Collect = 11,
};

inline std::span<const std::pair<std::string_view, HapticTypes>> EnumNames(HapticTypes) {
    static constexpr std::array<std::pair<std::string_view, HapticTypes>, 12> kNames{{
        {"Selection", HapticTypes::Selection},
        {"Success", HapticTypes::Success},
        {"Warning", HapticTypes::Warning},
        {"Failure", HapticTypes::Failure},
        {"LightImpact", HapticTypes::LightImpact},
        {"MediumImpact", HapticTypes::MediumImpact},
        {"HeavyImpact", HapticTypes::HeavyImpact},
        {"RigidImpact", HapticTypes::RigidImpact},
        {"SoftImpact", HapticTypes::SoftImpact},
        {"None", HapticTypes::None},
        {"Custom", HapticTypes::Custom},
        {"Collect", HapticTypes::Collect},
    }};
    return kNames;
}

}  // namespace game
