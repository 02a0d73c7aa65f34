#pragma once
// The engine: it owns the services and runs the frame loop. Engine::RunFrame is one frame,
// top to bottom; read it to know the order in which everything runs.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/engine/DrawInterpolation.h"
#include "platform/engine/SceneManager.h"
#include "platform/feedback/Analytics.h"
#include "platform/feedback/Audio.h"
#include "platform/feedback/Haptics.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/World.h"
#include "platform/store/PersistentStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"

namespace platform {

struct Screen {
    int width = 540;
    int height = 960;
};

struct EngineConfig {
    std::filesystem::path contentDir;
    // Where the store ("save.db") and the analytics file live; empty: keep both in memory.
    std::filesystem::path dataDir;
    Screen screen;
    float physicsStep = 0.02f;
    // False for a run that draws nothing (headless): components of drawing-only types then run
    // none of their step and frame hooks.
    bool draws = true;
};

class Engine {
public:
    // Opens the store and reads the content's project file. On a start-up failure returns
    // nullptr and says why in `error`. `registerTypes` adds the game's component types.
    static std::unique_ptr<Engine> Create(const EngineConfig& config,
                                          const std::function<void(ContentTypes&)>& registerTypes,
                                          std::string* error);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of game time, as the frame loop runs it.
    void RunFrame(float unscaledDeltaTime);
    // The end of the run: commits the store.
    void Shutdown();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Content& content() { return *content_; }
    const ContentTypes& types() const { return types_; }
    PersistentStore& store() { return *store_; }
    Input& input() { return input_; }
    Haptics& haptics() { return haptics_; }
    Audio& audio() { return audio_; }
    Analytics& analytics() { return analytics_; }
    Tweens& tweens() { return tweens_; }
    // Where moved objects are drawn between physics steps (the window's renderer turns it on).
    DrawInterpolation& interpolation() { return interpolation_; }
    const DrawInterpolation& interpolation() const { return interpolation_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return ui_; }
    Navigation& navigation() { return *navigation_; }
    ObjectPool& pool() { return *pool_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    const EngineConfig& config() const { return config_; }

    // True while a frame's hooks, delayed calls, routines and tweens run: the scene must not be
    // replaced then.
    bool InFrameWork() const { return inFrameWork_; }

    // Called at the start of each frame after input is read (the scripted input, a window).
    void SetInputFeeder(std::function<void(Engine&)> feeder) { inputFeeder_ = std::move(feeder); }

private:
    Engine(const EngineConfig& config, std::unique_ptr<PersistentStore> store);

    EngineConfig config_;
    Time time_;
    Screen screen_;
    ContentTypes types_;
    std::unique_ptr<PersistentStore> store_;
    std::unique_ptr<Content> content_;
    Input input_;
    Haptics haptics_;
    Audio audio_;
    Analytics analytics_;
    Tweens tweens_;
    DrawInterpolation interpolation_;
    std::unique_ptr<PhysicsWorld> physics_;  // before world_: outlives the colliders
    UiSystem ui_;                            // before the world: canvases leave it as they go

    std::unique_ptr<Navigation> navigation_;  // before world_: agents leave it as the world goes
    std::unique_ptr<World> world_;
    std::unique_ptr<ObjectPool> pool_;  // after world_: holds handles to its objects only
    std::unique_ptr<SceneManager> scenes_;
    Subscription clearDrawPosesOnLoad_;  // last: cancelled before the scene manager goes
    std::function<void(Engine&)> inputFeeder_;
    bool inFrameWork_ = false;
};

}  // namespace platform
