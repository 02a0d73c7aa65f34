#include "platform/engine/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace platform {

int SceneManager::sceneCount() const {
    return engine_.content().SceneCount();
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("[scene] no scene has build index " + std::to_string(buildIndex) +
                   " (the build list has " + std::to_string(sceneCount()) + "); staying in " + activeName_);
        return;
    }
    pending_ = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = engine_.content().SceneIndex(name);
    if (index < 0) {
        Log::Error("[scene] no scene is named '" + std::string(name) + "'; staying in " + activeName_);
        return;
    }
    pending_ = index;
}

void SceneManager::ApplyPendingLoad() {
    if (pending_ < 0)
        return;
    const int index = pending_;
    pending_ = -1;
    LoadNow(index);
}

bool SceneManager::LoadNow(int buildIndex) {
    Content& content = engine_.content();
    World& world = engine_.world();
    std::vector<ContentError> errors;
    auto staged = content.BuildScene(buildIndex, world, errors);
    if (!staged) {
        for (const ContentError& error : errors)
            Log::Error("[content] " + error.ToString());
        Log::Error("[scene] scene " + std::to_string(buildIndex) + " was not loaded: its content has " +
                   std::to_string(errors.size()) + " error(s)");
        return false;
    }
    // The phases of a load: the old scene goes, the new one is created, then every component
    // hears that the scene has loaded; each starts before its first frame.
    world.DestroyAllButSurvivors();
    activeIndex_ = buildIndex;
    activeName_ = content.SceneName(buildIndex);
    engine_.time().MarkSceneLoaded();
    world.Adopt(std::move(*staged));
    world.NotifySceneLoaded();
    ++loadsDone_;
    Log::Info("[scene] loaded " + activeName_ + " (build index " + std::to_string(buildIndex) + ")");
    sceneLoaded.Fire(buildIndex);
    return true;
}

}  // namespace platform
