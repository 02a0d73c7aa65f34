#include "platform/engine/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/schedule/Routine.h"

namespace platform {

namespace {
// Free routine frames of each common size kept ready after a load: more routines of one size
// than ever running at once (buckets sliding into a stack together) take these.
constexpr std::size_t kSpareRoutineFrames = 8;
}  // namespace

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
    PC_ASSERT(!engine_.InFrameWork() && !loading_,
              "LoadNow replaces the scene at once and cannot run inside a frame or a load: call LoadScene, "
              "which loads after the frame's work.");
    Content& content = engine_.content();
    World& world = engine_.world();
    std::vector<ContentError> errors;
    auto staged = content.BuildScene(buildIndex, world, errors);
    if (!staged) {
        for (const ContentError& error : errors)
            Log::Error("[content] " + error.ToString());
        Log::Error("[scene] scene " + std::to_string(buildIndex) + " was not loaded: its content has " +
                   std::to_string(errors.size()) + " error(s)");
        sceneLoadFailed.Fire(buildIndex);
        return false;
    }
    // The phases of a load: the old scene goes, the new one is created, then every component
    // hears that the scene has loaded; each starts before its first frame.
    world.DestroyAllButSurvivors();
    activeIndex_ = buildIndex;
    activeName_ = content.SceneName(buildIndex);
    engine_.time().MarkSceneLoaded();
    loading_ = true;
    world.Adopt(std::move(*staged));
    world.NotifySceneLoaded();
    // The navigation mesh from the live scene's static colliders, before any component first runs.
    engine_.navigation().BuildForScene();
    engine_.physics().MakeRoom();
    ReserveRoutineFrames(kSpareRoutineFrames);
    loading_ = false;
    ++loadsDone_;
    Log::Info("[scene] loaded " + activeName_ + " (build index " + std::to_string(buildIndex) + ")");
    sceneLoaded.Fire(buildIndex);
    return true;
}

}  // namespace platform
