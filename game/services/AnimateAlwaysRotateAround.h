#pragma once
// Orbits its object around a target about a world axis every frame.

#include <string_view>

#include "game/services/DecorativeMotion.h"

namespace game {

class AnimateAlwaysRotateAround : public OrbitAroundTarget {
public:
    static constexpr std::string_view kTypeName = "AnimateAlwaysRotateAround";
    static void Describe(platform::TypeBuilder<AnimateAlwaysRotateAround>& type);

protected:
    void OnFrame() override;
};

}  // namespace game
