// Three standard physics worlds, each built through the engine's physics and in bare Bullet:
//
//   W1  100 static box walls,   30 static trigger boxes,  4 kinematic capsules
//   W2  1,000 walls,           300 triggers,               4 capsules
//   W3  1,000 walls,           300 triggers,              40 capsules
//
// Walls and triggers keep one density, so a bigger world is a wider one; the capsules roam the
// same middle of it. Every step each capsule is teleported and does one sphere overlap (radius
// 1.5) on the wall and trigger layers, one ray is cast, then the world steps and its trigger
// enters are counted. The engine side goes through scene objects, colliders, rigid bodies and
// PhysicsWorld exactly as the frame does (sync, Bullet step, write-back, contacts); the bare
// side is the same world in Bullet alone, tuned as well as it goes (static objects asleep, no
// forced bounds updates, capsules paired with nothing but triggers).
//
// Before timing, both sides run the same steps and print their overlap hits, ray hits and
// trigger enters, which must agree (exit 1 otherwise). The timed repetitions are interleaved at
// random; the end prints each world's ratio of medians.
//
// `physics_worlds_bench --instructions=W2:engine` runs 2,000 steps of one side with callgrind's
// collection switched on around them only (scripts/physics-instructions.sh).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <valgrind/callgrind.h>

#include "bench/support/BareBullet.h"
#include "bench/support/ResultReporter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace {

using bench_support::Place;

constexpr float kStep = 0.02f;
constexpr int kWallLayer = 8;
constexpr int kTriggerLayer = 9;
constexpr int kMoverLayer = 10;
constexpr float kCellArea = 16.0f;  // square metres per wall, and per ten triggers
constexpr float kRoam = 18.0f;      // capsules stay within this of the middle
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;
constexpr float kQueryRadius = 1.5f;
constexpr float kRayLength = 20.0f;
constexpr int kWarmUpSteps = 20;
constexpr int kCheckSteps = 500;

struct WorldSize {
    const char* name;
    int walls;
    int triggers;
    int movers;
};
constexpr WorldSize kWorlds[] = {{"W1", 100, 30, 4}, {"W2", 1000, 300, 4}, {"W3", 1000, 300, 40}};

struct Box {
    glm::vec3 center;
    glm::vec3 half;
};

// Boxes on a grid over a square of `count * area` square metres, centred on the origin, each
// shifted a little within its cell so that rows do not line up.
std::vector<Box> Scatter(int count, float area, const glm::vec3& half, std::uint32_t seed) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float cell = std::sqrt(area);
    const float origin = -0.5f * cell * static_cast<float>(side);
    std::vector<Box> boxes;
    std::uint32_t random = seed;
    auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return static_cast<float>(random >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        const float x = origin + cell * (static_cast<float>(i % side) + 0.2f + 0.6f * next());
        const float z = origin + cell * (static_cast<float>(i / side) + 0.2f + 0.6f * next());
        // Walls alternate between running along x and along z.
        const glm::vec3 turned = i % 2 == 0 ? half : glm::vec3(half.z, half.y, half.x);
        boxes.push_back({{x, half.y, z}, turned});
    }
    return boxes;
}

std::vector<Box> Walls(const WorldSize& size) {
    return Scatter(size.walls, kCellArea, {0.8f, 1.0f, 0.1f}, 7u);
}
std::vector<Box> Triggers(const WorldSize& size) {
    return Scatter(size.triggers, kCellArea * 10.0f / 3.0f, {1.0f, 1.0f, 1.0f}, 11u);
}

// Where capsule `i` is at step `step`: a wander over the middle, about 0.3 m per step.
glm::vec3 MoverAt(int i, std::int64_t step) {
    const float t = static_cast<float>(step) * kStep;
    const float phase = static_cast<float>(i) * 2.399963f;
    const float x = kRoam * std::sin(0.37f * t + phase) * std::cos(0.11f * t + 0.5f * phase);
    const float z = kRoam * std::cos(0.29f * t + 1.3f * phase) * std::sin(0.13f * t + phase);
    return {x, kCapsuleHeight * 0.5f, z};
}

// The step's ray: from a point circling the middle, outwards along the ground.
std::pair<glm::vec3, glm::vec3> RayAt(std::int64_t step) {
    const float angle = static_cast<float>(step) * 0.05f;
    return {{6.0f * std::cos(angle), 1.0f, 6.0f * std::sin(angle)},
            {std::cos(angle * 1.7f), 0.0f, std::sin(angle * 1.7f)}};
}

struct Tally {
    std::int64_t overlapHits = 0;
    std::int64_t rayHits = 0;
    std::int64_t triggerEnters = 0;
    bool operator==(const Tally&) const = default;
};

// --- Through the engine ----------------------------------------------------------------------

class EnterCounter : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BenchEnterCounter";
    std::int64_t* enters = nullptr;

protected:
    void OnTriggerEnter(platform::Collider&) override { ++*enters; }
};

class EngineWorld {
public:
    explicit EngineWorld(const WorldSize& size) {
        platform::EngineConfig config;
        config.contentDir = PAINTCREW_MINIMAL_CONTENT;
        config.physicsStep = kStep;
        std::string error;
        engine_ = platform::Engine::Create(config, nullptr, &error);
        if (!engine_ || !engine_->scenes().LoadNow(0)) {
            std::fprintf(stderr, "physics_worlds_bench: the engine did not start: %s\n", error.c_str());
            std::exit(1);
        }
        platform::World& world = engine_->world();
        platform::SceneObject& walls = world.CreateObject("Walls");
        for (const Box& box : Walls(size))
            AddBox(walls, box, kWallLayer, false);
        platform::SceneObject& triggers = world.CreateObject("Triggers");
        for (const Box& box : Triggers(size))
            AddBox(triggers, box, kTriggerLayer, true);
        for (int i = 0; i < size.movers; ++i) {
            platform::SceneObject& mover = world.CreateObject("Mover " + std::to_string(i));
            mover.SetLayer(kMoverLayer);
            mover.SetPosition(MoverAt(i, 0));
            mover.AddComponent<platform::RigidBody>()->isKinematic = true;
            auto* capsule = mover.AddComponent<platform::CapsuleCollider>();
            capsule->radius = kCapsuleRadius;
            capsule->height = kCapsuleHeight;
            mover.AddComponent<EnterCounter>()->enters = &tally.triggerEnters;
            movers_.push_back(&mover);
        }
        engine_->RunFrame(0.0f);  // every component starts
    }

    void Step() {
        platform::PhysicsWorld& physics = engine_->physics();
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            const glm::vec3 at = MoverAt(static_cast<int>(i), steps);
            movers_[i]->SetPosition(at);
            physics.OverlapSphere(at, kQueryRadius, mask_, found_);
            tally.overlapHits += static_cast<std::int64_t>(found_.size());
        }
        const auto [origin, direction] = RayAt(steps);
        platform::RayHit hit;
        tally.rayHits += physics.RayCast(origin, direction, kRayLength, mask_, &hit) ? 1 : 0;
        // The physics stages of a frame's step.
        physics.SyncTransforms();
        physics.Simulate(kStep);
        physics.WriteBack();
        physics.DeliverContacts(engine_->world());
        ++steps;
    }

    Tally tally;
    std::int64_t steps = 0;

private:
    void AddBox(platform::SceneObject& parent, const Box& box, int layer, bool trigger) {
        platform::SceneObject& object = engine_->world().CreateObject("Box", &parent);
        object.SetLayer(layer);
        object.SetLocalPosition(box.center);
        auto* collider = object.AddComponent<platform::BoxCollider>();
        collider->size = box.half * 2.0f;
        collider->isTrigger = trigger;
    }

    std::unique_ptr<platform::Engine> engine_;
    std::vector<platform::SceneObject*> movers_;
    std::vector<platform::Collider*> found_;
    const platform::LayerMask mask_ = platform::LayerMask::Of({kWallLayer, kTriggerLayer});
};

// --- Bullet alone -----------------------------------------------------------------------------

// Groups for the broadphase: walls meet only queries, triggers meet capsules and queries, capsules
// meet only triggers.
constexpr int kWallGroup = btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kMoverGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kQueryGroup = btBroadphaseProxy::DefaultFilter;

class BareWorld {
public:
    explicit BareWorld(const WorldSize& size)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setForceUpdateAllAabbs(false);
        for (const Box& box : Walls(size))
            AddStatic(box, false);
        for (const Box& box : Triggers(size))
            AddStatic(box, true);
        for (int i = 0; i < size.movers; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &capsule_);
            auto mover = std::make_unique<btRigidBody>(info);
            mover->setCollisionFlags(mover->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            mover->forceActivationState(DISABLE_DEACTIVATION);
            mover->setWorldTransform(Place(MoverAt(i, 0)));
            world_.addRigidBody(mover.get(), kMoverGroup, kTriggerGroup);
            movers_.push_back(std::move(mover));
        }
        query_.setCollisionShape(&querySphere_);
        overlap_.m_collisionFilterGroup = kQueryGroup;
        overlap_.m_collisionFilterMask = kWallGroup | kTriggerGroup;
    }

    ~BareWorld() {
        for (auto& mover : movers_)
            world_.removeRigidBody(mover.get());
        for (auto& object : statics_)
            world_.removeCollisionObject(object.get());
    }

    void Step() {
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            const glm::vec3 at = MoverAt(static_cast<int>(i), steps);
            movers_[i]->setWorldTransform(Place(at));
            world_.updateSingleAabb(movers_[i].get());
            query_.setWorldTransform(Place(at));
            overlap_.found.clear();
            world_.contactTest(&query_, overlap_);
            tally.overlapHits += static_cast<std::int64_t>(overlap_.Distinct());
        }
        const auto [origin, direction] = RayAt(steps);
        const btVector3 from(origin.x, origin.y, origin.z);
        const btVector3 to = from + btVector3(direction.x, direction.y, direction.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_collisionFilterGroup = kQueryGroup;
        ray.m_collisionFilterMask = kWallGroup | kTriggerGroup;
        world_.rayTest(from, to, ray);
        tally.rayHits += ray.hasHit() ? 1 : 0;
        world_.stepSimulation(kStep, 0, kStep);
        tally.triggerEnters += touching_.CountEnters(dispatcher_);
        ++steps;
    }

    Tally tally;
    std::int64_t steps = 0;

private:
    void AddStatic(const Box& box, bool trigger) {
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(box.half.x, box.half.y, box.half.z)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes_.back().get());
        object->setWorldTransform(Place(box.center));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->forceActivationState(ISLAND_SLEEPING);
        if (trigger)
            world_.addCollisionObject(object.get(), kTriggerGroup, kMoverGroup | kQueryGroup);
        else
            world_.addCollisionObject(object.get(), kWallGroup, kQueryGroup);
        statics_.push_back(std::move(object));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    btCapsuleShape capsule_{kCapsuleRadius, kCapsuleHeight - 2.0f * kCapsuleRadius};
    std::vector<std::unique_ptr<btRigidBody>> movers_;
    btSphereShape querySphere_{kQueryRadius};
    btCollisionObject query_;
    bench_support::OverlapCollector overlap_{query_};
    bench_support::TouchingPairs touching_;
};

// --- Runs ---------------------------------------------------------------------------------------

template <class World>
void Steps(benchmark::State& state) {
    const WorldSize& size = kWorlds[state.range(0)];
    World world(size);
    for (int i = 0; i < kWarmUpSteps; ++i)
        world.Step();
    for (auto _ : state)
        world.Step();
    state.SetLabel(size.name);
}

void WorldArguments(benchmark::internal::Benchmark* bench) {
    for (int i = 0; i < 3; ++i)
        bench->Arg(i);
    bench->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK_TEMPLATE(Steps, EngineWorld)->Apply(WorldArguments);
BENCHMARK_TEMPLATE(Steps, BareWorld)->Apply(WorldArguments);

// The same steps on both sides, and what each saw.
bool SameOnBothSides() {
    bool same = true;
    for (const WorldSize& size : kWorlds) {
        EngineWorld engine(size);
        BareWorld bare(size);
        for (int i = 0; i < kCheckSteps; ++i) {
            engine.Step();
            bare.Step();
        }
        const Tally& a = engine.tally;
        const Tally& b = bare.tally;
        std::printf(
            "%s over %d steps: overlap hits %lld / %lld, ray hits %lld / %lld, trigger enters %lld / %lld "
            "(engine / Bullet alone)%s\n",
            size.name, kCheckSteps, static_cast<long long>(a.overlapHits),
            static_cast<long long>(b.overlapHits), static_cast<long long>(a.rayHits),
            static_cast<long long>(b.rayHits), static_cast<long long>(a.triggerEnters),
            static_cast<long long>(b.triggerEnters), a == b ? "" : "  DIFFERENT");
        same = same && a == b;
    }
    return same;
}

template <class World>
int CountInstructions(const WorldSize& size) {
    World world(size);
    for (int i = 0; i < kWarmUpSteps; ++i)
        world.Step();
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < 2000; ++i)
        world.Step();
    CALLGRIND_TOGGLE_COLLECT;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--instructions=", 0) != 0)
            continue;
        const std::string what = argument.substr(15);  // "W2:engine"
        for (const WorldSize& size : kWorlds) {
            if (what == std::string(size.name) + ":engine")
                return CountInstructions<EngineWorld>(size);
            if (what == std::string(size.name) + ":bullet")
                return CountInstructions<BareWorld>(size);
        }
        std::fprintf(stderr,
                     "physics_worlds_bench: --instructions takes W1, W2 or W3, then :engine or :bullet\n");
        return 2;
    }

    if (!SameOnBothSides()) {
        std::printf("the two sides saw different worlds\n");
        return 1;
    }
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter, true))
        return 1;

    std::printf("\nmedian step, engine against Bullet alone:\n");
    for (int i = 0; i < 3; ++i) {
        const std::string suffix = "/" + std::to_string(i) + "/min_time:0.200/repeats:9";
        const auto* engine = reporter.Find("Steps<EngineWorld>" + suffix);
        const auto* bare = reporter.Find("Steps<BareWorld>" + suffix);
        if (!engine || !bare || bare->nanoseconds <= 0.0)
            continue;  // a filter left one out
        std::printf("  %s  %d walls, %d triggers, %d capsules: engine %.2f us, Bullet alone %.2f us: %.2fx\n",
                    kWorlds[i].name, kWorlds[i].walls, kWorlds[i].triggers, kWorlds[i].movers,
                    engine->nanoseconds / 1000.0, bare->nanoseconds / 1000.0,
                    engine->nanoseconds / bare->nanoseconds);
    }
    return 0;
}
