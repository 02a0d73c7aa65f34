#pragma once
// Scenes of the build list, loaded by index or by name. A load asked during a frame is carried
// out after that frame's work; a single-scene load replaces every object except those kept
// across loads. A scene whose content is bad is not loaded: the errors go to the log and the
// current scene runs on.

#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace platform {

class Engine;

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Loads at once (start-up and tests, never during a frame's walks). False on bad content.
    bool LoadNow(int buildIndex);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    int sceneCount() const;
    bool HasPendingLoad() const { return pending_ >= 0; }
    int loadsDone() const { return loadsDone_; }

    // Engine side: end of frame.
    void ApplyPendingLoad();

    // After each load, with the build index (the app reports loads through it).
    Event<int> sceneLoaded;
    // After a load that bad content stopped, with the build index.
    Event<int> sceneLoadFailed;

private:
    Engine& engine_;
    int pending_ = -1;
    int activeIndex_ = -1;
    std::string activeName_;
    int loadsDone_ = 0;
    bool loading_ = false;
};

}  // namespace platform
