/*
 * Keeps one level manager alive across scene loads and turns stored progress into scene indices.
 * OnCreated claims the slot or marks a copy, then OnFirstActive reads the counters from the store
 * and loads the first scene. LevelCompleted and HackChangeLevel write the counter back, while
 * LoadScene maps it to a scene and falls back on the drawn repeat level once the counter passes
 * the last one. LoadPaintScene ignores the counter and goes by the crew's score.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "game/flow/StoredInt.h"
#include "game/ui/CanvasHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void LevelManager::Describe(platform::TypeBuilder<LevelManager>& type) {
    type.Field("introLevelCount", &LevelManager::introLevelCount, 0, 1000)
        .Field("loopingLevelCount", &LevelManager::loopingLevelCount, 0, 1000)
        .Field("startTestLevel", &LevelManager::startTestLevel)
        .Field("TestLevel", &LevelManager::TestLevel, 0, 1000000)
        .Operation("LevelCompleted", &LevelManager::LevelCompleted)
        .Operation("LoadBase", &LevelManager::LoadBase)
        .Operation("LoadPaintScene", &LevelManager::LoadPaintScene)
        .Operation("LoadScene", &LevelManager::LoadScene)
        .Operation("LevelUp", &LevelManager::LevelUp)
        .Operation("HackChangeLevel", &LevelManager::HackChangeLevel);
}

void LevelManager::OnCreated() {
    if (Instance) {
        world().Destroy(&object());
        // The mark makes the copy's later hooks return early, so it neither loads a scene nor
        // updates the canvas if they still run.
        itsCopy = true;
        return;
    }
    Instance = this;
    platform::SceneObject& root = *object().root();
    if (&root != &object()) {
        platform::Log::Warning("[level] " + object().name() + " is not a root object; its root " +
                               root.name() + " is kept across scene loads instead");
    }
    // The root is kept rather than this object, so a parent cannot take the manager down with the
    // old scene.
    world().KeepAcrossLoads(&root);
    // One past the last level, used as an exclusive bound: 2 intro and 5 looping levels give 8, so
    // levels run from 1 to 7 and repeats from 3 to 7.
    levelCount = introLevelCount + loopingLevelCount + 1;
    if (loopingLevelCount < 1) {
        platform::Log::Error("[level] loopingLevelCount is " + std::to_string(loopingLevelCount) +
                             "; the painting jobs need at least one looping level");
    }
}

void LevelManager::OnSceneLoaded() {
    if (itsCopy)
        return;
    if (CanvasHandler* canvas = CanvasHandler::instance.get())
        canvas->UpdateLevelInfo(currentLevel);
}

void LevelManager::OnFirstActive() {
    if (itsCopy)
        return;
    currentLevel = ReadStoredInt(store(), "level", 1);
    fakeLevel = ReadStoredInt(store(), "fakel", -1);
    // Replaces the values in memory only; the store keeps the real progress until LevelCompleted
    // or HackChangeLevel writes the counter.
    if (startTestLevel) {
        currentLevel = TestLevel;
        fakeLevel = TestLevel;
    }
    const int p = ReadStoredInt(store(), "pastZero", 0);
    pastZero = p > 0;
    if (pastZero) {
        LoadBase();
    } else {
        LoadZero();
    }
}

void LevelManager::LoadZero() {
    engine().scenes().LoadScene(kFirstJobScene);
}

void LevelManager::LoadBase() {
    engine().scenes().LoadScene(kBaseScene);
    engine().analytics().GameStarted("0");
}

int LevelManager::CaclulateExpScore() const {
    // Integer division gives one point per three player levels, at most two: levels 0 to 2 score
    // 0, 3 to 5 score 1, and 6 or more score 2. Each hired worker adds one, so the total lies
    // between 0 and 5.
    int score = std::clamp(ReadStoredInt(store(), "Player_level", 0) / 3, 0, 2);
    for (const char* key : {"Worker1_level", "Worker2_level", "Worker3_level"}) {
        // A worker is hired once its level exists (0 or more); -1 is the default for not hired.
        const int level = ReadStoredInt(store(), key, -1);
        score += level >= 0 ? 1 : 0;
    }
    return score;
}

void LevelManager::LoadPaintScene() {
    const int score = CaclulateExpScore();
    // Kept at 0 or above so that the clamp below has valid bounds even with no looping levels.
    // With 3 looping levels lastJob is 2, so a score of 4 loads scene 3 + 2 = 5.
    const int lastJob = std::max(loopingLevelCount - 1, 0);
    engine().scenes().LoadScene(kFirstPaintScene + std::clamp(score, 0, lastJob));
    engine().analytics().GameStarted("1");
}

void LevelManager::LevelCompleted() {
    // The counter comes from the store; at the top of its range it stays there rather than wrap.
    if (currentLevel < std::numeric_limits<int>::max())
        currentLevel += 1;
    store().SetInt("level", currentLevel);
    RefreshFakeLevel();
}

void LevelManager::RefreshFakeLevel() {
    const int first = introLevelCount + 1;
    const int old = fakeLevel;
    // With fewer than two looping levels no different one exists: take the draw as it comes.
    const bool canDiffer = levelCount - first >= 2;
    // Redraws until the repeat level differs from the previous one; this can end only because
    // canDiffer ensures at least two candidates.
    do {
        fakeLevel = platform::Random::Range(first, levelCount);
    } while (canDiffer && fakeLevel == old);
    store().SetInt("fakel", fakeLevel);
}

void LevelManager::LoadScene() {
    int index = currentLevel;
    if (index >= levelCount) {
        // Past the last level before any win drew a repeat level (a test level, a debug jump).
        if (fakeLevel <= introLevelCount || fakeLevel >= levelCount)
            RefreshFakeLevel();
        index = fakeLevel;
    }
    engine().scenes().LoadScene(index);
}

void LevelManager::LevelUp() {
    LoadScene();
}

void LevelManager::HackChangeLevel(int amount) {
    // Added in 64 bits so the sum cannot overflow before it is clamped: level 3 with amount -10
    // gives -7, which is stored as 1.
    const std::int64_t wanted = static_cast<std::int64_t>(currentLevel) + amount;
    currentLevel = static_cast<int>(std::clamp<std::int64_t>(wanted, 1, std::numeric_limits<int>::max()));
    store().SetInt("level", currentLevel);
    LoadScene();
}

}  // namespace game
