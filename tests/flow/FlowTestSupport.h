#pragma once
// Shared set-up of the game-flow tests: their content folder, counters of the game manager's
// class-wide events, and level progressions made in code.

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Event.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace flow_test {

// tests/flow/data: Boot (a level progression), Base and FirstJob (level scenes), Job1..Job5.
inline testing_support::TestEngineOptions FlowContent() {
    testing_support::TestEngineOptions options;
    options.content = FLOW_TEST_DATA;
    return options;
}

// Counts the class-wide events while alive; they outlive every test's engine otherwise.
struct EventCounts {
    int ready = 0;
    int start = 0;
    int win = 0;
    int fail = 0;
    platform::Subscription onReady{game::GameManager::OnReady, [this] { ++ready; }};
    platform::Subscription onStart{game::GameManager::OnStart, [this] { ++start; }};
    platform::Subscription onWin{game::GameManager::OnWin, [this] { ++win; }};
    platform::Subscription onFail{game::GameManager::OnFail, [this] { ++fail; }};

    int total() const { return ready + start + win + fail; }
};

// A level progression with designer values, made in code: its object is switched on only after
// the fields are set, as the content loader does. `start` false keeps it from ever starting, so
// it counts wins without loading scenes.
inline game::LevelManager& MakeLevels(platform::World& world, int introLevelCount, int loopingLevelCount,
                                      bool start = true) {
    platform::SceneObject& object = world.CreateObject("Levels");
    object.SetActive(false);
    auto* levels = object.AddComponent<game::LevelManager>();
    levels->introLevelCount = introLevelCount;
    levels->loopingLevelCount = loopingLevelCount;
    if (!start)
        levels->SetEnabled(false);
    object.SetActive(true);
    return *levels;
}

}  // namespace flow_test
