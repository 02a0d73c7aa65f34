#pragma once
// Building a pipe: the zone gives way to the pipe, whose filler then takes the level's colour
// (a pipe template keeps the colour it was made with).

#include <string_view>

#include "game/unlocks/PurchaseOutcome.h"

namespace game {

class BuildPipeBehaviour : public PurchaseOutcome {
public:
    static constexpr std::string_view kTypeName = "BuildPipeBehaviour";
    static void Describe(platform::TypeBuilder<BuildPipeBehaviour>& type);

    platform::Handle<platform::SceneObject> pipe;

    void SpawnPipe();
    void PurchaseCompleted();
};

}  // namespace game
