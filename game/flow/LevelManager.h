#pragma once
// The level progression: one component in the boot scene that survives every scene load. It
// keeps the level number and a random repeat level in the store, picks the first scene at
// launch (the first job until it is done, then the base) and the painting job that fits the
// crew's upgrades.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class LevelManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LevelManager";
    static void Describe(platform::TypeBuilder<LevelManager>& type);

    // Build indices of the scenes the progression loads.
    static constexpr int kBaseScene = 1;
    static constexpr int kFirstJobScene = 2;
    static constexpr int kFirstPaintScene = 3;

    // The first one keeps the slot; later copies remove themselves.
    static inline platform::Handle<LevelManager> Instance;

    int currentLevel = 0;
    int introLevelCount = 0;
    int loopingLevelCount = 0;
    int fakeLevel = 0;
    bool startTestLevel = false;
    int TestLevel = 0;

    // A won level: the level number goes up and a new repeat level is drawn, both stored.
    void LevelCompleted();
    void LoadBase();
    // The painting job that fits the crew's experience score.
    void LoadPaintScene();
    // The scene of the current level number, or the repeat level past the last one.
    void LoadScene();
    void LevelUp();
    // Debug aid: moves the level number by amount (never below 1) and loads its scene.
    void HackChangeLevel(int amount);

protected:
    void OnCreated() override;
    void OnSceneLoaded() override;
    void OnFirstActive() override;

private:
    void LoadZero();
    void RefreshFakeLevel();
    int CaclulateExpScore() const;

    int levelCount = 0;
    bool pastZero = false;
    bool itsCopy = false;
};

}  // namespace game
