#include "platform/engine/Engine.h"

#include "platform/core/Log.h"
#include "platform/engine/PlatformTypes.h"

namespace platform {

std::unique_ptr<Engine> Engine::Create(const EngineConfig& config,
                                       const std::function<void(ContentTypes&)>& registerTypes,
                                       std::string* error) {
    std::unique_ptr<PersistentStore> store;
    if (config.dataDir.empty()) {
        store = std::make_unique<PersistentStore>();
    } else {
        std::string storeError;
        store = PersistentStore::Open(config.dataDir / "save.db", &storeError);
        if (!store) {
            if (error)
                *error = storeError;
            return nullptr;
        }
    }
    std::unique_ptr<Engine> engine(new Engine(config, std::move(store)));
    RegisterPlatformTypes(engine->types_);
    if (registerTypes)
        registerTypes(engine->types_);

    std::vector<ContentError> errors;
    if (!engine->content_->LoadProject(errors)) {
        if (error) {
            *error = "the content in " + config.contentDir.string() + " cannot be read:";
            for (const ContentError& e : errors)
                *error += "\n  " + e.ToString();
        }
        return nullptr;
    }
    for (const auto& [a, b] : engine->content_->ignoredLayerPairs())
        engine->physics_->SetLayersCollide(a, b, false);
    return engine;
}

Engine::Engine(const EngineConfig& config, std::unique_ptr<PersistentStore> store)
    : config_(config),
      screen_(config.screen),
      store_(std::move(store)),
      content_(std::make_unique<Content>(config.contentDir, types_)),
      analytics_(config.dataDir.empty() ? Analytics() : Analytics(config.dataDir / "analytics.jsonl")),
      physics_(std::make_unique<PhysicsWorld>()),
      navigation_(std::make_unique<Navigation>(*this)),
      world_(std::make_unique<World>(*this)),
      pool_(std::make_unique<ObjectPool>(*world_)),
      scenes_(std::make_unique<SceneManager>(*this)) {
    time_.SetFixedDeltaTime(config.physicsStep);
    ui_.SetDrawn(config.draws);
    // A new scene's objects may take the old ones' places in memory: no pose carries over.
    clearDrawPosesOnLoad_ = Subscription(scenes_->sceneLoaded, [this](int) { interpolation_.Clear(); });
}

Engine::~Engine() {
    world_->DestroyEverything();
    Shutdown();
}

void Engine::Shutdown() {
    if (!store_->Save())
        Log::Error("[store] the last changes could not be saved");
}

// One frame, top to bottom.
void Engine::RunFrame(float unscaledDeltaTime) {
    World& world = *world_;

    inFrameWork_ = true;

    // 1. Time and input for this frame.
    time_.BeginFrame(unscaledDeltaTime);
    input_.BeginFrame();
    if (inputFeeder_)
        inputFeeder_(*this);
    ui_.Update(input_, screen_, time_.UnscaledDeltaTime());  // "over the interface?" and button taps

    // 2. Components that became active start, before their first step or frame.
    world.RunFirstActive();

    // 3. Fixed physics steps due this frame: the components' step hooks, the physics world's
    //    step and its contacts, then the routines waiting for a step.
    for (int step = time_.TakeDuePhysicsSteps(); step > 0; --step) {
        time_.BeginPhysicsStep();
        interpolation_.BeforeStep(world);
        world.RunPhysicsStep();
        // Navigation agents advance once the step hooks have set their destinations and moved them.
        navigation_->StepAgents(time_.FixedDeltaTime());
        physics_->SyncTransforms();                  // what the game moved, resized or switched
        physics_->Simulate(time_.FixedDeltaTime());  // one Bullet step
        physics_->WriteBack();                       // dynamic bodies' poses to their objects
        physics_->DeliverContacts(world);            // trigger and collision hooks of the step
        world.scheduler().AfterPhysicsStep();
        interpolation_.AfterStep(world);
        time_.EndPhysicsStep();
    }

    // 4. The frame: every component's OnFrame, then delayed calls, routines and tweens.
    world.RunFrame();
    world.scheduler().RunFrame();
    tweens_.Update(time_);

    // 5. After the frame's updates: labels and cameras follow what moved.
    world.RunAfterFrame();

    // 6. End of frame: destruction, a requested scene load, and the store's commit.
    inFrameWork_ = false;
    world.EndOfFrame();
    scenes_->ApplyPendingLoad();
    store_->CommitPending();
    // For drawing: the poses of the last step, by the part of the next one already passed.
    interpolation_.EndFrame(world, time_.StepFraction());
}

}  // namespace platform
