// The game's worker assets: the level records the upgrade panels sell, the worker template at
// work, and the navigation mesh of every scene leading workers to what they work with.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/Transaction.h"
#include "game/painting/IKDirector.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/WallMaster.h"
#include "game/workers/AIMovement.h"
#include "game/workers/WorkerAI.h"
#include "game/workers/WorkerLevel.h"
#include "platform/animation/ArmIK.h"
#include "platform/animation/LookAtIK.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

testing_support::TestEngineOptions Game() {
    return testing_support::GameContentOptions();
}

const game::WorkerLevel* LoadLevel(TestEngine& t, int index) {
    return testing_support::LoadAsset<game::WorkerLevel>(t, "levels/worker/Level" + std::to_string(index));
}

TEST(WorkerContent, WorkerLevelsGrowAndCostMoreEachLevel) {
    TestEngine t(Game());
    const game::WorkerLevel* previous = nullptr;
    for (int index = 1; index <= 3; ++index) {
        const game::WorkerLevel* level = LoadLevel(t, index);
        ASSERT_NE(level, nullptr) << index;
        EXPECT_EQ(level->level, index);
        EXPECT_GT(level->maxPaintInTank, 0.0f);
        EXPECT_GT(level->paintAmountPerAction, 0.0f);
        EXPECT_GT(level->movingSpeed, 0.0f);
        if (previous) {
            EXPECT_GT(level->maxPaintInTank, previous->maxPaintInTank);
            EXPECT_GT(level->paintAmountPerAction, previous->paintAmountPerAction);
            EXPECT_GT(level->movingSpeed, previous->movingSpeed);
            EXPECT_GT(level->price, previous->price);
        }
        previous = level;
    }
}

// The game's worker on a bare floor by one wall of a house, hired at level 0 with paint in
// its tank: it walks to the wall and paints it with its arm and spray.
TEST(WorkerContent, TheWorkerTemplateWalksToTheWallAndPaintsWithItsArm) {
    TestEngine t(Game());
    const int ground = t->content().layers().IndexOf("Ground");
    platform::SceneObject& floor = t.world().CreateObject("Ground");
    floor.SetLayer(ground);
    floor.SetPosition({0, -0.5f, 0});
    floor.SetLocalScale({30, 1, 30});
    floor.AddComponent<platform::BoxCollider>();
    platform::SceneObject& house = t.world().CreateObject("House");
    house.AddComponent<game::WallMaster>();
    const platform::TemplateRef wallTemplate = testing_support::LoadTemplate(t, "Wall");
    ASSERT_TRUE(wallTemplate);
    platform::SceneObject* wallObject =
        t.world().Instantiate(wallTemplate, {0, 1.5f, 6}, platform::math::Euler(0, 90, 0), &house);
    auto* wall = wallObject->GetComponent<game::PaintablePart>();
    ASSERT_NE(wall, nullptr);

    t->store().SetInt("Worker1_level", 0);
    const platform::TemplateRef workerTemplate = testing_support::LoadTemplate(t, "Worker");
    ASSERT_TRUE(workerTemplate);
    platform::SceneObject* object = t.world().Instantiate(workerTemplate, {0, 0, -4}, glm::quat(1, 0, 0, 0));
    auto* worker = object->GetComponent<game::WorkerAI>();
    ASSERT_NE(worker, nullptr);
    t.Frame();
    EXPECT_TRUE(object->CompareTag("Worker"));
    EXPECT_EQ(worker->painterID, "Worker1");
    const game::WorkerLevel* first = LoadLevel(t, 1);
    EXPECT_FLOAT_EQ(worker->maxPaintInTank, first->maxPaintInTank);
    ASSERT_NE(worker->paintTank(), nullptr);
    game::IKDirector* arm = worker->ikDirector();
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->armSolver() && arm->lookSolver() && arm->squirtParticle);
    auto* movement = object->GetComponent<game::AIMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(movement->wallMask.Contains(t->content().layers().IndexOf("Paintable")));

    worker->SetPaintAmount(worker->maxPaintInTank);
    platform::SceneObject& hand = *arm->armSolver()->hand;
    const glm::vec3 restHand = object->InverseTransformPoint(hand.position());
    bool sprayed = false;
    bool reached = false;
    for (int frame = 0; frame < 60 * 8 && !sprayed; ++frame) {
        t.Frame();
        reached = reached || wall->currentPaint > 0.0f;
        sprayed = reached && !arm->squirtParticle->particles().empty() && arm->painting();
    }
    ASSERT_TRUE(reached) << "the worker reached the wall, at " << object->position().z;
    ASSERT_TRUE(sprayed);
    t.Frames(10);
    EXPECT_TRUE(arm->painting());
    EXPECT_FLOAT_EQ(arm->armSolver()->positionWeight, 1.0f);
    EXPECT_GT(glm::distance(object->InverseTransformPoint(hand.position()), restHand), 0.05f)
        << "the hand has left its rest pose";
    // The head looks at the wall: its forward points towards the wall's side.
    const glm::vec3 toWall = wallObject->position() - arm->lookSolver()->head->position();
    EXPECT_GT(glm::dot(arm->lookSolver()->head->forward(), glm::normalize(glm::vec3(toWall.x, 0, toWall.z))),
              0.7f);
    // The spray goes out of the gun towards the wall.
    const platform::Particle& drop = arm->squirtParticle->particles().back();
    EXPECT_GT(drop.velocity.z, 0.0f);
}

// How a worker works from where it stands: the reach of its painting, the body that touches a
// bucket or stands in a pour, and how short of its destination its agent stops.
struct WorkerReach {
    float checkRadius = 0.0f;
    platform::LayerMask paintable{0};
    float body = 0.0f;
    float stopping = 0.0f;
};

WorkerReach ReachOf(const platform::SceneObject& object) {
    WorkerReach reach;
    const auto* worker = object.GetComponent<game::WorkerAI>();
    reach.checkRadius = worker->checkRadius;
    reach.paintable = worker->paintableMask;
    reach.body = object.GetComponent<platform::CapsuleCollider>()->radius;
    reach.stopping = object.GetComponent<platform::NavAgent>()->stoppingDistance;
    return reach;
}

// Where an agent that follows the path comes to rest: its stopping distance short of the end.
glm::vec3 RestingPoint(const std::vector<glm::vec3>& path, float stopping) {
    for (std::size_t i = path.size() - 1; i > 0; --i) {
        const float leg = glm::distance(path[i], path[i - 1]);
        if (stopping <= leg)
            return path[i] + (path[i - 1] - path[i]) * (stopping / leg);
        stopping -= leg;
    }
    return path.front();
}

float Across(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Every scene of the build list as a new player finds it and with every offer bought (a bought
// offer can open a yard and build pipes): from where the painter starts, a path on the mesh
// leads to a resting point from which the scene's workers paint each wall (walking to its foot,
// as they do), and from which a worker or the bot touches each bucket and stands under each
// pipe's pour. The pipes run a while first, so that their buckets stand in the stacks.
TEST(WorkerContent, TheMeshLeadsFromThePainterToEveryWallBucketAndPipe) {
    int walls = 0;
    int buckets = 0;
    int pipes = 0;
    TestEngine probe(Game());
    const platform::TemplateRef workerTemplate = testing_support::LoadTemplate(probe, "Worker");
    ASSERT_TRUE(workerTemplate);
    platform::SceneObject* templateCopy =
        probe.world().Instantiate(workerTemplate, {0, -100, 0}, glm::quat(1, 0, 0, 0));
    const WorkerReach templateReach = ReachOf(*templateCopy);
    for (int index = 0; index < probe->content().SceneCount(); ++index) {
        for (const bool bought : {false, true}) {
            TestEngine t(Game());
            const std::string scene = t->content().SceneName(index) + (bought ? " (all bought)" : "");
            SCOPED_TRACE(scene);
            ASSERT_TRUE(t->scenes().LoadNow(index));
            // Each load can show offers the last one hid (those inside a bought yard).
            for (std::size_t offers = 0; bought && offers < t.world().FindAll<game::Transaction>().size();) {
                offers = t.world().FindAll<game::Transaction>().size();
                for (const game::Transaction* offer : t.world().FindAll<game::Transaction>()) {
                    t->store().SetInt(offer->RemainingPriceKey(), 0);
                    t->store().SetInt(offer->StateKey(), 1);
                }
                ASSERT_TRUE(t->scenes().LoadNow(index));
                t.Frames(2);
            }
            const platform::SceneObject* player = t.world().FindWithTag("Player");
            if (!player)
                continue;
            // The scene's own workers, read before the unhired ones leave.
            const std::vector<game::WorkerAI*> workers = t.world().FindAll<game::WorkerAI>();
            const bool hasWorkers = !workers.empty();
            const WorkerReach reach = hasWorkers ? ReachOf(workers.front()->object()) : templateReach;
            t.RunFor(6.0f);
            const glm::vec3 start = player->position();
            platform::Navigation& navigation = t->navigation();
            std::vector<glm::vec3> path;
            auto restAt = [&](const glm::vec3& target, const std::string& what) -> std::optional<glm::vec3> {
                if (!navigation.FindPath(start, target, path)) {
                    ADD_FAILURE() << "no path from the painter at (" << start.x << ", " << start.z << ") to "
                                  << what;
                    return std::nullopt;
                }
                return RestingPoint(path, reach.stopping);
            };
            for (game::Wall* wall :
                 hasWorkers ? t.world().FindAll<game::Wall>() : std::vector<game::Wall*>()) {
                const platform::Collider* collider = wall->object().GetComponent<platform::Collider>();
                if (!collider || !wall->object().activeInHierarchy())
                    continue;
                ++walls;
                const glm::vec3 foot(wall->object().position().x, start.y, wall->object().position().z);
                const std::optional<glm::vec3> rest = restAt(foot, wall->object().name());
                if (!rest)
                    continue;
                const std::vector<platform::Collider*> inReach =
                    t->physics().OverlapSphere(*rest, reach.checkRadius, reach.paintable);
                EXPECT_NE(std::find(inReach.begin(), inReach.end(), collider), inReach.end())
                    << "a worker at (" << rest->x << ", " << rest->z << ") cannot paint "
                    << wall->object().name();
            }
            for (const platform::SceneObject* bucket : t.world().FindAllWithTag("Bucket")) {
                const platform::Collider* pickUp = bucket->GetComponent<platform::Collider>();
                if (!pickUp || !bucket->activeInHierarchy())
                    continue;
                ++buckets;
                const std::optional<glm::vec3> rest = restAt(bucket->position(), "a bucket");
                if (!rest)
                    continue;
                const platform::Collider::Bounds box = pickUp->WorldBounds();
                const glm::vec3 atBucketHeight(rest->x, (box.min.y + box.max.y) * 0.5f, rest->z);
                const std::vector<platform::Collider*> touched =
                    t->physics().OverlapSphere(atBucketHeight, reach.body, platform::LayerMask{~0u});
                EXPECT_NE(std::find(touched.begin(), touched.end(), pickUp), touched.end())
                    << "a worker at (" << rest->x << ", " << rest->z << ") does not touch the bucket at ("
                    << bucket->position().x << ", " << bucket->position().z << ")";
            }
            for (const platform::SceneObject* pipe : t.world().FindAllWithTag("PipePoint")) {
                if (!pipe->activeInHierarchy())
                    continue;
                ++pipes;
                const std::optional<glm::vec3> rest = restAt(pipe->position(), "a pipe");
                if (rest) {
                    EXPECT_LT(Across(*rest, pipe->position()), reach.body)
                        << "a worker at (" << rest->x << ", " << rest->z << ") is not under the pour";
                }
            }
        }
    }
    // The painting jobs' walls, the first job's buckets and the pipes of the jobs and the base.
    EXPECT_GT(walls, 50);
    EXPECT_GT(buckets, 20);
    EXPECT_GT(pipes, 10);
}

}  // namespace
