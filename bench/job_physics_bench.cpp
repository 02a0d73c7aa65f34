// The physics step of the busiest painting job, through the engine and in bare Bullet plus a
// bare Detour crowd, in one run, interleaved; then a whole job played headless by the bot.
//
//   JobStep/Engine   the job's scene as the game loads it, with three workers hired, two pipes
//                    with their bucket fillers (copies of the pipe template are added when the
//                    scene has fewer) and every bucket stack full; the player walks in a slow
//                    circle. Walls take a thousand times their paint, so the painters keep at it
//                    for the whole run. Timed: the engine's own physics step (Time's
//                    LastPhysicsStepCost): step hooks, navigation agents, sync, the Bullet step,
//                    write-back and contacts.
//   JobStep/Bare     the same colliders (shape, pose, layer, trigger, static, kinematic or
//                    dynamic) in Bullet alone, tuned as well as it goes (static objects asleep,
//                    no forced bounds updates, pairs filtered as the engine does); a Detour crowd
//                    of as many agents as the job has on the same navigation mesh, walking between
//                    the walls; the kinematic capsules follow their agents, the dynamic one walks
//                    the circle, and each painter does one sphere overlap on the paintable layer.
//
// The job played whole: from the scene load (navigation mesh included) to the win, with the bot
// and three workers, at the headless frame of 1/60 s; printed as game seconds per wall second.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "autoplay/AutoplayBot.h"
#include "bench/support/BareBullet.h"
#include "bench/support/ResultReporter.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Painter.h"
#include "game/painting/Player.h"
#include "game/supply/BucketStack.h"
#include "game/supply/DroppingFillerLiquid.h"
#include "game/supply/FillableCollectiblePaint.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavSceneShapes.h"
#include "platform/navigation/NavShape.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

using bench_support::Place;

// Both the engine's configured physics step and the length of a timed frame. Step() on the engine
// side depends on the two being equal to get one physics step per frame, and the bare side
// advances by the same amount.
constexpr float kStep = 0.02f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFillers = 2;
// At 0.02 s a step this is 3 game seconds, in which the walk direction turns by about 1 radian.
// Both sides run the same count in their constructors.
constexpr int kWarmUpSteps = 150;  // the workers are on their way, the player walks
constexpr float kPaintFactor = 1000.0f;
// A full turn takes 2π / 0.35, about 18 game seconds or 900 steps. Each side works out the angle
// from its own clock, so the two walkers share the turning rate but not the phase.
constexpr float kCircleTurn = 0.35f;      // radians per second of the player's walk
constexpr double kWholeJobLimit = 600.0;  // game seconds

// Ends the process with exit code 1 and does not return, so callers can go on as if the checked
// thing held. std::exit runs no destructors of local objects, so engines alive in the callers are
// not torn down.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "job_physics_bench: %s\n", why.c_str());
    std::exit(1);
}

// Every call gives an engine with its own store. Nothing hired in one engine carries over to the
// next, which is why each user of this function calls HireWorkers again.
std::unique_ptr<platform::Engine> MakeEngine() {
    platform::EngineConfig config;
    config.contentDir = PAINTCREW_GAME_CONTENT;  // no data folder: the store is in memory
    config.physicsStep = kStep;
    std::string error;
    auto engine = platform::Engine::Create(config, game::RegisterGameTypes, &error);
    if (!engine)
        Fail("the engine did not start on " + std::string(PAINTCREW_GAME_CONTENT) + ": " + error);
    return engine;
}

// Writes level 0 for each worker, which is a stored value and not the same as a missing key. All
// callers do this before they load a scene, so the scene starts with the workers already hired.
void HireWorkers(platform::Engine& engine) {
    for (const char* key : {"Worker1_level", "Worker2_level", "Worker3_level"})
        engine.store().SetInt(key, 0);
}

void Load(platform::Engine& engine, int scene) {
    if (!engine.scenes().LoadNow(scene))
        Fail("scene " + engine.content().SceneName(scene) + " did not load");
}

// The painting job with the most colliders once loaded with its workers.
int BusiestJob() {
    // One engine loads the candidates in turn and only the winning scene index leaves the
    // function. The index stays valid in later engines because they are all created on the same
    // content folder.
    auto engine = MakeEngine();
    HireWorkers(*engine);
    int busiest = -1;
    std::size_t most = 0;
    for (int scene = 0; scene < engine->content().SceneCount(); ++scene) {
        if (!engine->content().SceneName(scene).starts_with("Job"))
            continue;
        Load(*engine, scene);
        engine->RunFrame(kFrame);
        // The count is read after one frame, so colliders made as components start are included,
        // while the pipes and buckets added later by EngineJob are not. On a tie the earlier scene
        // stays, and a scene with no colliders can't win.
        if (engine->physics().ColliderCount() > most) {
            most = engine->physics().ColliderCount();
            busiest = scene;
        }
    }
    if (busiest < 0)
        Fail("the build list has no painting job (a scene named Job...)");
    return busiest;
}

// Loads a template into this engine's world or ends the run. Only the first content error is
// printed, and the message still stands if the loader reported none.
platform::TemplateRef LoadTemplate(platform::Engine& engine, const char* name) {
    std::vector<platform::ContentError> errors;
    platform::TemplateRef loaded = engine.content().LoadTemplate(name, engine.world(), errors);
    if (!loaded)
        Fail(std::string("the template ") + name + " did not load" +
             (errors.empty() ? "" : ": " + errors.front().ToString()));
    return loaded;
}

// Drops the height, so that walked distances and the arrival test measure ground distance only. A
// step from (0, 1, 0) to (3, 0, 4) counts as 5 m.
glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// --- Through the engine ----------------------------------------------------------------------

class EngineJob {
public:
    // The order matters: the scene must have run a frame before the game can be started and the
    // pipes added, and the pipes need a frame of their own before the stacks are filled. The
    // warm-up comes last, with the joystick feeder already in place, so timing begins in the
    // middle of the work.
    explicit EngineJob(int scene) : engine_(MakeEngine()) {
        platform::Engine& engine = *engine_;
        HireWorkers(engine);
        Load(engine, scene);
        engine.RunFrame(kFrame);  // every component starts
        // The job is started only from the READY state, so a scene that has already moved on, or
        // has no manager, is left as it is.
        if (game::GameManager* manager = game::GameManager::instance.get();
            manager && manager->gameState == game::GameState::READY)
            manager->LevelInGame();
        AddFillers();
        engine.RunFrame(kFrame);  // the new pipes start; the mesh takes in their posts
        FillStacks();
        for (game::PaintablePart* part : engine.world().FindAll<game::PaintablePart>())
            part->neededPaint *= kPaintFactor;
        // The stick is a unit vector at every moment, so it is pushed fully and only its direction
        // turns: (1, 0) at angle 0, and (0, 1) about 4.5 s later.
        engine.SetInputFeeder([](platform::Engine& e) {
            const float angle = kCircleTurn * static_cast<float>(e.time().Now());
            e.input().SetJoystick({std::cos(angle), std::sin(angle)});
        });
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }

    platform::Engine& engine() { return *engine_; }

    // Metres walked by the navigation agents and by the player over `steps` steps.
    std::pair<double, double> Walk(int steps) {
        // The agents are looked up once and their pointers are used through all the steps, so they
        // have to stay alive for the whole walk. Walking really advances the job: 500 steps move
        // it on by 10 game seconds.
        std::vector<platform::SceneObject*> agents;
        for (platform::NavAgent* agent : engine_->world().FindAll<platform::NavAgent>())
            agents.push_back(&agent->object());
        platform::SceneObject* player = engine_->world().FindWithTag("Player");
        double walked = 0.0;
        double playerWalked = 0.0;
        for (int i = 0; i < steps; ++i) {
            // Positions are taken afresh before each step and the small moves are added up over
            // all agents. An agent that goes out and comes back therefore counts its full route,
            // where a start-to-end distance would give about zero.
            std::vector<glm::vec3> before;
            for (const platform::SceneObject* agent : agents)
                before.push_back(agent->position());
            const glm::vec3 playerBefore = player ? player->position() : glm::vec3(0.0f);
            Step();
            for (std::size_t a = 0; a < agents.size(); ++a)
                walked += glm::length(Flat(agents[a]->position() - before[a]));
            if (player)
                playerWalked += glm::length(Flat(player->position() - playerBefore));
        }
        return {walked, playerWalked};
    }

    // One frame of exactly one physics step; the step's own cost in seconds.
    double Step() {
        // The whole frame runs, but the returned cost covers only its physics step. Time spent on
        // the rest of the frame stays out of the benchmark.
        engine_->RunFrame(kStep);
        return engine_->time().LastPhysicsStepCost();
    }

    // Pipes in the scene after AddFillers, those it brought along included. bucketsStacked below
    // counts only the buckets put in by FillStacks, not those that were already there.
    int fillers = 0;
    int bucketsStacked = 0;

private:
    // Pipes at free spots on the mesh, around the house, until the job has two.
    void AddFillers() {
        // Does nothing when the scene already has enough pipes. Otherwise it tries spots on
        // growing rings around the walls and ends the run if too few are free, so the measured job
        // has at least two pipes.
        platform::Engine& engine = *engine_;
        platform::World& world = engine.world();
        fillers = static_cast<int>(world.FindAll<game::DroppingFillerLiquid>().size());
        if (fillers >= kFillers)
            return;
        const platform::TemplateRef pipe = LoadTemplate(engine, "Pipe");
        // Becomes the mean position of the walls, each adding its share: walls at x = 0 and x = 10
        // give 0/2 + 10/2 = 5. With no walls it stays at the origin.
        glm::vec3 middle(0.0f);
        const std::vector<game::PaintablePart*> walls = world.FindAll<game::PaintablePart>();
        for (const game::PaintablePart* wall : walls)
            middle += wall->object().position() / static_cast<float>(std::max<std::size_t>(walls.size(), 1));
        const platform::LayerMask solid = platform::LayerMask::Of(
            {engine.content().layers().IndexOf("Block"), engine.content().layers().IndexOf("Paintable")});
        // The rings have radii 8, 10, ... 38, which makes 16 rings of 8 spots, 128 tries at most.
        // Inner rings come first, so a pipe lands as near the house as there is room.
        for (float reach = 8.0f; fillers < kFillers && reach < 40.0f; reach += 2.0f) {
            for (int i = 0; i < 8 && fillers < kFillers; ++i) {
                // 0.785398 is π/4, so the spots of a ring lie 45 degrees apart: i = 0 points along
                // +x and i = 2 along +z.
                const float angle = static_cast<float>(i) * 0.785398f;
                const glm::vec3 spot =
                    Flat(middle) + reach * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
                // A spot has to pass two tests: the mesh within 1 m of it, and no solid in a
                // sphere of radius 3. The sphere's centre is shifted 1 m towards +z, so it reaches
                // 2 m behind the pipe and 4 m in front of it.
                glm::vec3 onMesh;
                if (!engine.navigation().NearestPoint(spot, 1.0f, &onMesh))
                    continue;
                // Room for the post and the stack in front of it.
                if (!engine.physics().OverlapSphere(onMesh + glm::vec3(0, 1, 1), 3.0f, solid).empty())
                    continue;
                // The pipe takes x and z from the mesh point but stands at height 0, since the
                // mesh surface need not lie exactly on the ground. The quaternion is the identity,
                // with w given first, so every added pipe faces the same way.
                world.Instantiate(pipe, glm::vec3(onMesh.x, 0.0f, onMesh.z), glm::quat(1, 0, 0, 0));
                ++fillers;
            }
        }
        if (fillers < kFillers)
            Fail("found no free spot for a second pipe");
    }

    void FillStacks() {
        platform::Engine& engine = *engine_;
        const platform::TemplateRef bucket = LoadTemplate(engine, "FillableBucket");
        // Runs after AddFillers and a frame, so stacks that came in with new pipes are found too.
        // The inner loop ends only when the stack reports no free place, so it depends on
        // AddObject using one up each time.
        for (game::BucketStack* stack : engine.world().FindAll<game::BucketStack>()) {
            while (stack->CheckAvailable()) {
                platform::SceneObject* copy =
                    engine.world().Instantiate(bucket, stack->object().position(), glm::quat(1, 0, 0, 0));
                if (auto* paint = copy->GetComponent<game::FillableCollectiblePaint>())
                    paint->Fill(1.0f);
                stack->AddObject(copy);
                ++bucketsStacked;
            }
        }
    }

    std::unique_ptr<platform::Engine> engine_;
};

// --- Bullet and Detour alone ------------------------------------------------------------------

// Groups for Bullet's own pair filter; the layers go in the user index.
struct Kind {
    bool isStatic = true;
    bool dynamic = false;
    bool trigger = false;
};

// A copy of the running job in plain Bullet and Detour, taken once in the constructor; later
// changes in the engine's scene don't reach it. filter_ keeps a reference to the engine's physics
// for the layer rules, so the engine must outlive this object.
class BareJob {
public:
    explicit BareJob(platform::Engine& engine)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          filter_(engine.physics()) {
        world_.setForceUpdateAllAabbs(false);
        // Installed before any object is added, because Bullet forms pairs as objects enter the
        // broadphase. A filter set later would leave unwanted pairs in the cache.
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        paintable_ = engine.content().layers().IndexOf("Paintable");
        for (platform::Collider* collider : engine.world().FindAll<platform::Collider>())
            AddCollider(*collider);
        BuildCrowd(engine);
        // The player's query goes with the dynamic body, the workers' with the kinematic ones.
        std::size_t nextMover = 0;
        // The player's query is tied to the dynamic body, and every other painter takes the next
        // kinematic one in list order. A painter for whom no body is left gets no query. This
        // needs AddCollider to have filled player_ and movers_ already.
        for (const game::Painter* painter : engine.world().FindAll<game::Painter>()) {
            btRigidBody* at = nullptr;
            if (dynamic_cast<const game::Player*>(painter)) {
                at = player_;
                playerSpeed_ = painter->movingSpeed;
            } else if (nextMover < movers_.size()) {
                at = movers_[nextMover++].body;
            }
            if (at)
                painters_.push_back({at, painter->checkRadius});
        }
        query_.setCollisionShape(&querySphere_);
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }

    // The world holds raw pointers to the objects, and objects_ is destroyed before world_ because
    // it is declared after it. Without this removal the world's own destructor would walk over
    // freed objects.
    ~BareJob() {
        for (auto& object : objects_)
            world_.removeCollisionObject(object.get());
    }

    // One step in a fixed order: steer the player, move the crowd, carry the kinematic bodies to
    // their agents, run the painters' queries, step Bullet, then count new touches. The queries
    // thus see this step's worker poses but the player where the previous step left it.
    void Step() {
        const float angle = kCircleTurn * static_cast<float>(time_);
        // Only the horizontal velocity is replaced. The vertical part is read back and kept, or
        // gravity would be cancelled at every step.
        if (player_)
            player_->setLinearVelocity(btVector3(std::cos(angle), 0.0f, std::sin(angle)) * playerSpeed_ +
                                       btVector3(0, player_->getLinearVelocity().y(), 0));
        crowd_->update(kStep, nullptr);
        // Agents and movers are paired by index. When there are more agents than kinematic bodies,
        // the extra agents still walk and cost crowd time but carry no collider.
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            const dtCrowdAgent* agent = crowd_->getAgent(agents_[i]);
            const glm::vec3 at(agent->npos[0], agent->npos[1], agent->npos[2]);
            if (i < movers_.size()) {
                movers_[i].body->setWorldTransform(Place(at + movers_[i].offset));
                // Forced bounds updates are off, and the queries below run before the Bullet step.
                // Refreshing the bounds here lets the broadphase know the new place at once.
                world_.updateSingleAabb(movers_[i].body);
            }
            // An agent has arrived when its request has been resolved, at most one corner of its
            // path is left, and it is within half a metre on the ground. Testing the distance
            // alone could pass for an agent that is near the point but still has to walk round
            // something.
            if (agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->ncorners <= 1 &&
                glm::length(Flat(at - targets_[targetOf_[i]])) < 0.5f)
                NextTarget(i);
        }
        // Each painter looks for walls around it.
        for (const PainterQuery& painter : painters_) {
            // One sphere shape and one query object serve all painters, so radius and position are
            // set anew for each. The query object is never added to the world, so the simulation
            // itself doesn't see it.
            querySphere_.setUnscaledRadius(painter.radius);
            query_.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), painter.body->getWorldTransform().getOrigin()));
            // The collector is shared as well; without clearing it, walls found for the previous
            // painter would be counted again.
            overlap_.found.clear();
            world_.contactTest(&query_, overlap_);
            wallsFound += static_cast<std::int64_t>(overlap_.Distinct());
        }
        // With zero substeps Bullet takes exactly one step of the given length. It keeps no
        // leftover time and does no interpolation, so each call does the same amount of stepping.
        world_.stepSimulation(kStep, 0, kStep);
        triggerEnters += touching_.CountEnters(dispatcher_);
        time_ += kStep;
    }

    // Measures the same thing as EngineJob::Walk, so the two results can be set side by side. Here
    // the agents' positions come from the crowd and the player's from its rigid body; without a
    // player the second distance is 0.
    std::pair<double, double> Walk(int steps) {
        double walked = 0.0;
        double playerWalked = 0.0;
        for (int i = 0; i < steps; ++i) {
            std::vector<glm::vec3> before;
            for (const int agent : agents_) {
                const float* at = crowd_->getAgent(agent)->npos;
                before.emplace_back(at[0], at[1], at[2]);
            }
            const btVector3 playerBefore =
                player_ ? player_->getWorldTransform().getOrigin() : btVector3(0, 0, 0);
            Step();
            for (std::size_t a = 0; a < agents_.size(); ++a) {
                const float* at = crowd_->getAgent(agents_[a])->npos;
                walked += glm::length(Flat(glm::vec3(at[0], at[1], at[2]) - before[a]));
            }
            if (player_) {
                const btVector3 moved = player_->getWorldTransform().getOrigin() - playerBefore;
                playerWalked += std::sqrt(moved.x() * moved.x() + moved.z() * moved.z());
            }
        }
        return {walked, playerWalked};
    }

    // Every collider counts once among statics, kinematics and dynamics. Triggers are counted on
    // top of that, so a static trigger adds one to both statics and triggers.
    int statics = 0;
    int triggers = 0;
    int kinematics = 0;
    int dynamics = 0;
    int agents = 0;
    std::int64_t wallsFound = 0;
    std::int64_t triggerEnters = 0;

private:
    // The engine's pair rule: static colliders never meet, kinematic and static solids neither
    // push each other nor report; the rest meet when their layers collide.
    struct PairFilter final : btOverlapFilterCallback {
        explicit PairFilter(platform::PhysicsWorld& physics) : physics_(physics) {}
        // Called by the broadphase for each candidate pair, with the layer read from the user
        // index. The player against a wall passes both early exits, since one of the two is
        // dynamic, and the layer table decides; two static walls stop at the first exit.
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
            const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
            if (oa->getUserIndex() < 0 || ob->getUserIndex() < 0)
                return true;  // a query object
            const bool staticA = oa->isStaticObject();
            const bool staticB = ob->isStaticObject();
            if (staticA && staticB)
                return false;
            const bool triggerA = !oa->hasContactResponse();
            const bool triggerB = !ob->hasContactResponse();
            const bool dynamicA = !oa->isStaticOrKinematicObject();
            const bool dynamicB = !ob->isStaticOrKinematicObject();
            if (!triggerA && !triggerB && !dynamicA && !dynamicB)
                return false;
            return physics_.LayersCollide(oa->getUserIndex(), ob->getUserIndex());
        }
        platform::PhysicsWorld& physics_;
    };

    // The painter's query: the paintable layer only.
    struct WallQuery final : bench_support::OverlapCollector {
        WallQuery(const btCollisionObject& queryObject, const int& layer)
            : OverlapCollector(queryObject), layer_(layer) {}
        // Replaces Bullet's default test on group and mask bits, so the layer alone decides what
        // the query is checked against.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() == layer_;
        }
        // A reference, because the collector is built while paintable_ is still -1. The
        // constructor body writes the real layer afterwards and the query picks it up from there.
        const int& layer_;
    };

    struct PainterQuery {
        btRigidBody* body;
        float radius;
    };

    struct Mover {
        btRigidBody* body = nullptr;
        glm::vec3 offset{0.0f};  // from the agent's foot to the collider's centre
    };

    // Multiplies the local scales up the parent chain, axis by axis: 2 under a parent of 0.5 gives
    // 1. The absolute value keeps mirrored objects from yielding negative sizes.
    static glm::vec3 WorldScale(const platform::SceneObject& object) {
        glm::vec3 scale = object.localScale();
        for (const platform::SceneObject* up = object.parent(); up; up = up->parent())
            scale *= up->localScale();
        return glm::abs(scale);
    }

    // The world scale is baked into the size, so the Bullet shape needs no scaling of its own.
    // Bullet's box takes half extents: a size of 2 at scale 1.5 gives 1.5. A sphere has a single
    // radius, so the largest axis scale is used.
    std::unique_ptr<btCollisionShape> ShapeOf(const platform::Collider& collider, const glm::vec3& scale) {
        if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&collider)) {
            const glm::vec3 half = 0.5f * glm::abs(box->size) * scale;
            return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        }
        if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(&collider))
            return std::make_unique<btSphereShape>(sphere->radius * std::max({scale.x, scale.y, scale.z}));
        // Whatever is neither box nor sphere must be a capsule; the cast to a reference throws
        // std::bad_cast for any other collider type.
        const auto& capsule = dynamic_cast<const platform::CapsuleCollider&>(collider);
        const int axis = std::clamp(capsule.direction, 0, 2);
        // The radius follows the larger scale of the two axes across the capsule; for axis 1 these
        // are 2 and 0.
        const float radius = capsule.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // Bullet wants the distance between the centres of the two caps, not the full height:
        // height 2 with radius 0.5 gives 1. When the height is less than the diameter the result
        // is held at 0, which leaves a sphere.
        const float between = std::max(0.0f, capsule.height * scale[axis] - 2.0f * radius);
        if (axis == 0)
            return std::make_unique<btCapsuleShapeX>(radius, between);
        if (axis == 2)
            return std::make_unique<btCapsuleShapeZ>(radius, between);
        return std::make_unique<btCapsuleShape>(radius, between);
    }

    // Makes one Bullet object per collider, in one of three forms: a sleeping static object when
    // no rigid body is attached, a kinematic body of mass 0, or a dynamic body with the engine's
    // mass. The flags and the layer are set before the object enters the world.
    void AddCollider(platform::Collider& collider) {
        const platform::SceneObject& object = collider.object();
        const glm::vec3 scale = WorldScale(object);
        const glm::quat rotation = object.rotation();
        // The local centre is scaled first and then rotated, so the offset follows the object's
        // own axes.
        const glm::vec3 center = object.position() + rotation * (collider.center * scale);
        shapes_.push_back(ShapeOf(collider, scale));
        const platform::RigidBody* body = collider.attachedRigidBody();
        const bool dynamic = body && !body->isKinematic;
        std::unique_ptr<btCollisionObject> made;
        if (body) {
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            const float mass = dynamic ? body->mass : 0.0f;
            if (dynamic)
                shapes_.back()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes_.back().get(), inertia);
            auto rigid = std::make_unique<btRigidBody>(info);
            rigid->setWorldTransform(Place(center, rotation));
            // A body that had fallen asleep would not respond to the velocity written to it from
            // outside each step, so sleeping is ruled out for the moving bodies.
            rigid->forceActivationState(DISABLE_DEACTIVATION);
            if (dynamic) {
                rigid->setAngularFactor(0.0f);  // the painters' bodies keep upright
                // If a scene had several dynamic bodies, the last one added would be the one that
                // is steered.
                player_ = rigid.get();
                ++dynamics;
            } else {
                rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                movers_.push_back({rigid.get(), center - object.position()});
                ++kinematics;
            }
            made = std::move(rigid);
        } else {
            made = std::make_unique<btCollisionObject>();
            made->setCollisionShape(shapes_.back().get());
            made->setWorldTransform(Place(center, rotation));
            made->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            made->forceActivationState(ISLAND_SLEEPING);
            ++statics;
        }
        // Added after the static branch, which overwrites the flags; set earlier, the trigger bit
        // would be lost there.
        if (collider.isTrigger) {
            made->setCollisionFlags(made->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            ++triggers;
        }
        // Has to be set before the object is added, since the pair filter reads it as pairs form.
        // Bullet's default is -1, which the filter takes for a query object and pairs with
        // everything.
        made->setUserIndex(object.layer());
        if (auto* rigid = btRigidBody::upcast(made.get()))
            world_.addRigidBody(rigid);
        else
            world_.addCollisionObject(made.get());
        // Only the owning pointer moves. The object keeps its address, so the raw pointers in the
        // world, movers_ and player_ stay valid.
        objects_.push_back(std::move(made));
    }

    // Builds a navigation mesh of its own from the engine's static shapes and settings, then one
    // crowd agent per engine agent. The mesh query has to be ready before the wall targets are
    // looked up, and the targets before the agents, which are sent off at once.
    void BuildCrowd(platform::Engine& engine) {
        const std::optional<platform::NavBuildSettings>& settings = engine.content().navigation();
        if (!settings)
            Fail("the project file has no navigation block");
        const std::vector<platform::NavShape> shapes =
            platform::CollectStaticShapes(engine.world(), *settings);
        std::string why;
        mesh_ = platform::LoadNavMesh(platform::BuildNavMeshData(shapes, *settings, nullptr, &why), &why);
        if (!mesh_)
            Fail("no navigation mesh for the bare crowd: " + why);
        query_nav_.reset(dtAllocNavMeshQuery());
        query_nav_->init(mesh_.get(), 2048);
        const std::vector<platform::NavAgent*> navAgents = engine.world().FindAll<platform::NavAgent>();
        agents = static_cast<int>(navAgents.size());
        crowd_.reset(dtAllocCrowd());
        // The crowd is sized for the agents of the job, with at least one slot so that a job
        // without agents still gets a crowd to update.
        crowd_->init(std::max(agents, 1), settings->agentRadius, mesh_.get());
        // The agents walk from wall to wall.
        for (const game::PaintablePart* wall : engine.world().FindAll<game::PaintablePart>()) {
            // Walls without mesh nearby are dropped from the round, so every target is a point an
            // agent can be sent to.
            glm::vec3 onMesh;
            if (Nearest(wall->object().position(), &onMesh))
                targets_.push_back(onMesh);
        }
        if (targets_.empty())
            Fail("no wall of the job is near the navigation mesh");
        for (std::size_t i = 0; i < navAgents.size(); ++i) {
            const platform::NavAgent& from = *navAgents[i];
            dtCrowdAgentParams params{};
            params.radius = from.radius;
            params.height = from.height;
            params.maxAcceleration = from.acceleration;
            params.maxSpeed = from.speed;
            // Both ranges grow with the agent: a radius of 0.5 gives 6 m for the collision query
            // and 15 m for path optimization.
            params.collisionQueryRange = params.radius * 12.0f;
            params.pathOptimizationRange = params.radius * 30.0f;
            // The engine's agents follow their paths without avoiding one another: so do these.
            params.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
            // An agent that stands too far from the mesh starts at the first wall target instead,
            // so the number of agents stays the same as in the engine.
            glm::vec3 start;
            if (!Nearest(from.object().position(), &start))
                start = targets_.front();
            agents_.push_back(crowd_->addAgent(&start.x, &params));
            targetOf_.push_back(i % targets_.size());
            NextTarget(i);
        }
    }

    // Searches 2 m to each side and 4 m up and down. Detour reports success even when no polygon
    // lies in that box, so the reference is tested as well. On false the output point must not be
    // used.
    bool Nearest(const glm::vec3& point, glm::vec3* onMesh, dtPolyRef* ref = nullptr) const {
        const float extents[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef found = 0;
        if (dtStatusFailed(query_nav_->findNearestPoly(&point.x, extents, &navFilter_, &found, &onMesh->x)) ||
            !found)
            return false;
        if (ref)
            *ref = found;
        return true;
    }

    void NextTarget(std::size_t agent) {
        // Each agent moves on by its index plus one, which spreads the agents out. With 5 walls
        // agent 0 visits 1, 2, 3, while agent 1 starts from 1 and visits 3, 0, 2.
        targetOf_[agent] = (targetOf_[agent] + 1 + agent) % targets_.size();
        glm::vec3 onMesh;
        dtPolyRef ref = 0;
        if (Nearest(targets_[targetOf_[agent]], &onMesh, &ref))
            crowd_->requestMoveTarget(agents_[agent], ref, &onMesh.x);
    }

    // Detour objects come from its own allocator, so they have to go back through the matching
    // free function and not through delete.
    struct CrowdFree {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    struct QueryFree {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    // The declaration order is needed: the world is built from the four members above it and is
    // destroyed before them. Likewise objects_ goes before the shapes it uses.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    PairFilter filter_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Mover> movers_;
    btRigidBody* player_ = nullptr;
    float playerSpeed_ = 5.0f;
    std::vector<PainterQuery> painters_;
    int paintable_ = -1;
    btSphereShape querySphere_{1.0f};
    btCollisionObject query_;
    WallQuery overlap_{query_, paintable_};
    bench_support::TouchingPairs touching_;

    // Declared before the query and the crowd, which point into the mesh, so that it is destroyed
    // after both.
    platform::NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query_nav_;
    dtQueryFilter navFilter_;
    std::unique_ptr<dtCrowd, CrowdFree> crowd_;
    std::vector<int> agents_;
    std::vector<glm::vec3> targets_;
    std::vector<std::size_t> targetOf_;
    double time_ = 0.0;
};

// --- Runs ---------------------------------------------------------------------------------------

std::unique_ptr<EngineJob> engineJob;
// Shared by all repetitions of a benchmark, so each one carries on from where the last left its
// job. main creates both before the benchmarks run and releases this one first.
std::unique_ptr<BareJob> bareJob;

void JobStep_Engine(benchmark::State& state) {
    // The step's measured cost is handed over as the iteration time, so the rest of the engine
    // frame lengthens the run but not the result.
    for (auto _ : state)
        state.SetIterationTime(engineJob->Step());
}

void JobStep_Bare(benchmark::State& state) {
    // The clock spans the entire bare step: crowd, kinematic moves, wall queries, Bullet and touch
    // counting.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bareJob->Step();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The repetition count, minimum time and manual timing become part of the reported name. Changing
// them here means changing the names given to PrintRatio in main too.
BENCHMARK(JobStep_Engine)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->MinTime(0.2);
BENCHMARK(JobStep_Bare)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->MinTime(0.2);

// The job from its load to the win, as a headless run plays it; game seconds per wall second.
void PlayWholeJob(int scene) {
    // Uses a fresh engine, with normal wall paint and no added pipes or buckets. The bot, which
    // refers to the engine, is declared after it and so is destroyed first.
    auto engine = MakeEngine();
    HireWorkers(*engine);
    autoplay::AutoplayBot bot(*engine);
    engine->SetInputFeeder([&bot](platform::Engine&) { bot.Play(); });
    bool won = false;
    platform::Subscription wins(game::GameManager::OnWin, [&won] { won = true; });
    // The clock starts before the load, so loading counts in the wall time but adds nothing to the
    // game seconds.
    const auto start = std::chrono::steady_clock::now();
    Load(*engine, scene);
    double played = 0.0;
    // Gives up after 600 game seconds, about 36,000 frames. The run then prints NOT WON and the
    // exit code stays 0.
    while (!won && played < kWholeJobLimit) {
        engine->RunFrame(kFrame);
        played += kFrame;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "whole job %s with the bot and three workers, load included: %s after %.1f game s in %.3f wall s: "
        "%.0f game seconds per wall second\n",
        engine->content().SceneName(scene).c_str(), won ? "won" : "NOT WON", played, wall, played / wall);
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    const int scene = BusiestJob();
    engineJob = std::make_unique<EngineJob>(scene);
    // Built only after EngineJob has finished its warm-up, so it copies the colliders with the
    // added pipes and full stacks, in the poses they have by then.
    bareJob = std::make_unique<BareJob>(engineJob->engine());
    std::printf(
        "%s: %d static colliders (%d triggers in all), %d kinematic, %d dynamic; %d navigation agents; "
        "%d bucket fillers, %d buckets put into stacks\n",
        engineJob->engine().content().SceneName(scene).c_str(), bareJob->statics, bareJob->triggers,
        bareJob->kinematics, bareJob->dynamics, bareJob->agents, engineJob->fillers,
        engineJob->bucketsStacked);

    // Both sides are busy alike: the agents and the player walk.
    constexpr int kCheckSteps = 500;
    // Both jobs advance by the same 500 steps, 10 game seconds. A distance near zero on one side
    // would mean that it stands idle and the timings don't compare equal work.
    const auto [engineAgents, enginePlayer] = engineJob->Walk(kCheckSteps);
    const auto [bareAgents, barePlayer] = bareJob->Walk(kCheckSteps);
    std::printf(
        "over %d steps the agents walked %.1f m / %.1f m, the player %.1f m / %.1f m (engine / bare)\n",
        kCheckSteps, engineAgents, bareAgents, enginePlayer, barePlayer);

    bench_support::ResultReporter reporter;
    if (!bench_support::RunBenchmarks(argc, argv, reporter, true))
        return 1;
    std::printf("\n");
    bench_support::PrintRatio(reporter, "job's physics step, engine vs. Bullet and a Detour crowd alone:",
                              "JobStep_Engine/min_time:0.200/repeats:9/manual_time",
                              "JobStep_Bare/min_time:0.200/repeats:9/manual_time");
    std::printf("bare side over its run: %lld walls found by the painters' queries, %lld trigger enters\n",
                static_cast<long long>(bareJob->wallsFound), static_cast<long long>(bareJob->triggerEnters));
    // The bare job goes first because its pair filter refers to the engine's physics. Both are
    // gone before the whole job is played, so no second engine is alive while it runs.
    bareJob.reset();
    engineJob.reset();
    PlayWholeJob(scene);
    return 0;
}
