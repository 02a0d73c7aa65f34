// One physics step of a painting job: the player's painter (a capsule on a dynamic body with
// frozen rotation, its velocity set every step, one sphere overlap on the paintable layer per
// step) walking along a house of 40 box walls on a ground box.
//
//   PhysicsStep/Engine  Engine::RunFrame with one physics step of work: the painter's step
//                       hook, the physics world's sync, Bullet step, write-back and contacts.
//   PhysicsStep/Bullet  the same world built directly with Bullet, tuned as the engine tunes it
//                       (static walls asleep, no forced bounds updates): what the step would
//                       cost with no engine at all.
//
// Both report the walls found per step, so a broken scene shows. At the end the run prints the
// ratio of the medians, and exits 1 if a steady engine step allocated.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/support/ResultReporter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace {

// Both benchmarks build their walls from House() and take each step's velocity from
// WalkVelocity(), so the two sides simulate the same walk and their times can be compared. On the
// engine side a component does the painter's work from the hook that RunFrame reaches; on the bare
// side BareWorld::Step does the same work in the same order, velocity, search, then simulation.
// Each benchmark warms up a fresh world, notes its running totals, times the steps and reports the
// difference. main then finds the two results by name and compares them.
constexpr float kStep = 0.02f;
constexpr int kGroundLayer = 8;
constexpr int kPaintableLayer = 12;
constexpr int kWallsPerSide = 10;
constexpr float kHalfHouse = 5.0f;
constexpr float kWallThickness = 0.2f;
constexpr float kWallHeight = 2.0f;
constexpr float kCapsuleRadius = 0.4f;
// The full height, both round caps included.
constexpr float kCapsuleHeight = 2.0f;
constexpr float kSearchRadius = 1.0f;
constexpr float kSpeed = 3.0f;
constexpr int kStepsPerLeg = 100;                         // then the painter turns back
constexpr int kWarmUpSteps = 60;                          // lands on the ground and starts walking
// The wall's outer face is at z = -5.1. From z = -5.8 the capsule's side stays 0.3 clear of it,
// while the search sphere's centre is 0.7 away and so cuts a strip about 1.43 wide, which touches
// two or three of the 1-unit pieces.
const glm::vec3 kStart{-3.0f, 0.0f, -kHalfHouse - 0.8f};  // outside the south wall, within reach of it

// Wall centres and sizes: ten 1-unit pieces on each side of a 10 x 10 house.
struct WallPiece {
    glm::vec3 center;
    glm::vec3 size;
};
std::vector<WallPiece> House() {
    std::vector<WallPiece> walls;
    for (int i = 0; i < kWallsPerSide; ++i) {
        // Piece centres run from -4.5 for i = 0 to 4.5 for i = 9, so the ten pieces meet edge to
        // edge and fill the side from -5 to 5.
        const float along = -kHalfHouse + 0.5f + static_cast<float>(i);
        const float y = kWallHeight / 2.0f;
        walls.push_back({{along, y, -kHalfHouse}, {1.0f, kWallHeight, kWallThickness}});
        walls.push_back({{along, y, kHalfHouse}, {1.0f, kWallHeight, kWallThickness}});
        walls.push_back({{-kHalfHouse, y, along}, {kWallThickness, kWallHeight, 1.0f}});
        walls.push_back({{kHalfHouse, y, along}, {kWallThickness, kWallHeight, 1.0f}});
    }
    return walls;
}

// Back and forth along the south wall.
glm::vec3 WalkVelocity(std::int64_t step) {
    // Steps 0 to 99 go towards +x and steps 100 to 199 back. A leg is 100 * 0.02 s * 3 = 6 units,
    // so the painter walks between about x = -3 and x = 3 and never passes the ends of the wall.
    return {(step / kStepsPerLeg) % 2 == 0 ? kSpeed : -kSpeed, 0.0f, 0.0f};
}

// --- Our engine -------------------------------------------------------------------------------

class BenchPainter : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BenchPainter";
    platform::RigidBody* body = nullptr;
    std::int64_t steps = 0;
    std::int64_t wallsFound = 0;

protected:
    void OnPhysicsStep() override {
        const glm::vec3 walk = WalkVelocity(steps++);
        // The vertical speed is passed through unchanged; writing zero here would cancel gravity
        // at every step.
        body->SetVelocity({walk.x, body->velocity().y, walk.z});
        // The object's position is at the capsule's feet, so one unit up is the capsule's middle.
        engine().physics().OverlapSphere(object().position() + glm::vec3(0.0f, 1.0f, 0.0f), kSearchRadius,
                                         platform::LayerMask::Of({kPaintableLayer}), found_);
        wallsFound += static_cast<std::int64_t>(found_.size());
    }

private:
    // A member rather than a local, so its storage can be reused from step to step; a new vector
    // each time would allocate inside the timed frame.
    std::vector<platform::Collider*> found_;
};

// Hands back the engine and, through painter, a pointer into its world, to be used only while the
// engine lives. Ends the process if the engine or its first scene does not load.
std::unique_ptr<platform::Engine> MakeEngine(BenchPainter*& painter) {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_MINIMAL_CONTENT;
    config.physicsStep = kStep;
    std::string error;
    auto engine = platform::Engine::Create(config, nullptr, &error);
    if (!engine || !engine->scenes().LoadNow(0)) {
        std::fprintf(stderr, "physics_bench: the engine did not start: %s\n", error.c_str());
        std::exit(1);
    }
    platform::World& world = engine->world();
    platform::SceneObject& ground = world.CreateObject("Ground");
    ground.SetLayer(kGroundLayer);
    // Half of the box's height of 1 puts its top face at y = 0, where the player's feet start.
    ground.SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<platform::BoxCollider>()->size = {40.0f, 1.0f, 40.0f};
    platform::SceneObject& house = world.CreateObject("House");
    int index = 0;
    for (const WallPiece& piece : House()) {
        platform::SceneObject& wall = world.CreateObject("Wall " + std::to_string(++index), &house);
        wall.SetLayer(kPaintableLayer);
        wall.SetLocalPosition(piece.center);
        wall.AddComponent<platform::BoxCollider>()->size = piece.size;
    }
    platform::SceneObject& player = world.CreateObject("Player");
    player.SetPosition(kStart);
    auto* body = player.AddComponent<platform::RigidBody>();
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    auto* capsule = player.AddComponent<platform::CapsuleCollider>();
    // Lifts the capsule by half its height so that the object's own position is at the feet.
    capsule->center = {0.0f, kCapsuleHeight / 2.0f, 0.0f};
    capsule->radius = kCapsuleRadius;
    capsule->height = kCapsuleHeight;
    painter = player.AddComponent<BenchPainter>();
    // The step hook uses body without a null check, so this must be set before the first frame
    // runs.
    painter->body = body;
    return engine;
}

void PhysicsStep_Engine(benchmark::State& state) {
    BenchPainter* painter = nullptr;
    auto engine = MakeEngine(painter);
    for (int i = 0; i < kWarmUpSteps; ++i)
        engine->RunFrame(kStep);
    const std::int64_t stepsBefore = painter->steps;
    const std::int64_t wallsBefore = painter->wallsFound;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // The count is read right around the frame, which keeps allocations made by the benchmark
        // loop itself out of the total.
        const std::uint64_t before = testing_support::AllocationCount();
        engine->RunFrame(kStep);
        allocations += testing_support::AllocationCount() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Divides by the steps the hook really ran, not by the frames, and leaves out the warm-up. The
    // floor of 1 avoids dividing by zero if no step ran.
    state.counters["walls_found"] =
        static_cast<double>(painter->wallsFound - wallsBefore) /
        static_cast<double>(std::max<std::int64_t>(1, painter->steps - stepsBefore));
}

// --- Bullet alone -----------------------------------------------------------------------------

// The painter's search: solid or trigger colliders on the paintable layer that touch the sphere.
struct SearchCallback final : btCollisionWorld::ContactResultCallback {
    // Bullet calls this for each contact point, not each object. Counting found as walls relies on
    // a sphere meeting a box in a single point.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may pass the query sphere as either of the two objects, so the other one has to
        // be picked out.
        const btCollisionObject* other =
            a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
        // Bullet can also report near points that are still apart, with a positive distance. The
        // layer test drops the painter's own capsule, which surrounds the sphere's centre, and the
        // ground, which the sphere just reaches.
        if (point.getDistance() <= 0.0f && other->getUserIndex() == kPaintableLayer)
            found.push_back(other);
        return 0.0f;
    }
    const btCollisionObject* query = nullptr;
    std::vector<const btCollisionObject*> found;
};

class BareWorld {
public:
    BareWorld()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        // Bounds are then refreshed only for active objects. This works together with the sleeping
        // state AddStatic sets: the 41 static boxes cost no bounds update in a step.
        world_.setForceUpdateAllAabbs(false);
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        AddStatic(btVector3(0.0f, -0.5f, 0.0f), btVector3(20.0f, 0.5f, 20.0f), kGroundLayer);
        for (const WallPiece& piece : House()) {
            AddStatic(btVector3(piece.center.x, piece.center.y, piece.center.z),
                      btVector3(piece.size.x, piece.size.y, piece.size.z) * 0.5f, kPaintableLayer);
        }
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        capsule_.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule_, inertia);
        player_ = std::make_unique<btRigidBody>(info);
        // Bullet places a capsule by its centre, so the body starts half a height above the feet,
        // at y = 1.
        player_->setWorldTransform(btTransform(
            btQuaternion::getIdentity(), btVector3(kStart.x, kStart.y + kCapsuleHeight / 2.0f, kStart.z)));
        // No turning about any axis, which matches the three frozen rotations on the engine side.
        player_->setAngularFactor(btVector3(0.0f, 0.0f, 0.0f));
        player_->setFriction(0.5f);
        // Setting a velocity does not wake a sleeping body, so the painter must never be allowed
        // to fall asleep.
        player_->forceActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(player_.get());
        // The query object is never added to the world; it is only handed to contactTest, so
        // nothing collides with it during the simulation.
        query_.setCollisionShape(&querySphere_);
        search_.query = &query_;
    }

    ~BareWorld() {
        // The world keeps raw pointers, and the player and statics are destroyed before it because
        // they are declared after it. They must be taken out while they still exist.
        world_.removeRigidBody(player_.get());
        for (auto& object : statics_)
            world_.removeCollisionObject(object.get());
    }

    void Step() {
        const glm::vec3 walk = WalkVelocity(steps++);
        player_->setLinearVelocity(btVector3(walk.x, player_->getLinearVelocity().y(), walk.z));
        const btVector3 feet =
            player_->getWorldTransform().getOrigin() - btVector3(0.0f, kCapsuleHeight / 2.0f, 0.0f);
        query_.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), feet + btVector3(0.0f, 1.0f, 0.0f)));
        search_.found.clear();
        world_.contactTest(&query_, search_);
        wallsFound += static_cast<std::int64_t>(search_.found.size());
        // Zero substeps makes Bullet advance exactly once by the given time, with no time carried
        // over between calls.
        world_.stepSimulation(kStep, 0, kStep);
    }

    std::int64_t steps = 0;
    std::int64_t wallsFound = 0;

private:
    void AddStatic(const btVector3& center, const btVector3& halfExtents, int layer) {
        // Bullet takes half extents here, while the engine's box colliders take full sizes. Each
        // shape is held by pointer, so its address stays valid as the vector grows.
        shapes_.push_back(std::make_unique<btBoxShape>(halfExtents));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes_.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        object->setUserIndex(layer);
        object->setFriction(0.5f);
        // Adding the object computes its bounds, so shape and transform must be set first: a
        // sleeping object's bounds are not refreshed later.
        world_.addCollisionObject(object.get());
        statics_.push_back(std::move(object));
    }

    // Declaration order matters here. The world points to the four members before it, so they must
    // be built earlier and destroyed later; likewise shapes outlive the objects that use them.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    // Bullet's capsule height is only the straight part between the cap centres: 2.0 - 2 * 0.4 =
    // 1.2.
    btCapsuleShape capsule_{kCapsuleRadius, kCapsuleHeight - 2.0f * kCapsuleRadius};
    std::unique_ptr<btRigidBody> player_;
    btSphereShape querySphere_{kSearchRadius};
    btCollisionObject query_;
    SearchCallback search_;
};

void PhysicsStep_Bullet(benchmark::State& state) {
    auto world = std::make_unique<BareWorld>();
    for (int i = 0; i < kWarmUpSteps; ++i)
        world->Step();
    const std::int64_t stepsBefore = world->steps;
    const std::int64_t wallsBefore = world->wallsFound;
    for (auto _ : state)
        world->Step();
    state.counters["walls_found"] =
        static_cast<double>(world->wallsFound - wallsBefore) /
        static_cast<double>(std::max<std::int64_t>(1, world->steps - stepsBefore));
}

// The repetition count becomes part of the result's name, as "/repeats:9", which main searches
// for. Change both together, or main finds no result and returns without a comparison.
BENCHMARK(PhysicsStep_Engine)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PhysicsStep_Bullet)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter))
        return 1;

    const auto engine = reporter.results.find("PhysicsStep_Engine/repeats:9");
    const auto bare = reporter.results.find("PhysicsStep_Bullet/repeats:9");
    if (engine == reporter.results.end() || bare == reporter.results.end() || bare->second.nanoseconds <= 0.0)
        return 0;  // a filter ran only one of them
    std::printf("\nmedian physics step: engine %.2f us, Bullet alone %.2f us: %.2fx\n",
                engine->second.nanoseconds / 1000.0, bare->second.nanoseconds / 1000.0,
                engine->second.nanoseconds / bare->second.nanoseconds);
    std::printf("walls found per step: engine %.2f, Bullet alone %.2f\n",
                engine->second.Counter("walls_found"), bare->second.Counter("walls_found"));
    // Reached only when both benchmarks gave a result. The value is an average over the timed
    // frames, so a single allocation in 1,000 frames shows as 0.001 and still fails the run.
    const double allocations = engine->second.Counter("allocs_per_step");
    if (allocations > 0.0) {
        std::printf("a steady engine step allocated %.3f times on average (it must not allocate)\n",
                    allocations);
        return 1;
    }
    std::printf("steady engine steps allocated nothing\n");
    return 0;
}
