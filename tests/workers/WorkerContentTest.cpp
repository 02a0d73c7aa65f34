// The game's worker assets: the level records the upgrade panels sell, and the worker template
// at work.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/painting/IKDirector.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/WallMaster.h"
#include "game/workers/AIMovement.h"
#include "game/workers/WorkerAI.h"
#include "game/workers/WorkerLevel.h"
#include "platform/animation/ArmIK.h"
#include "platform/animation/LookAtIK.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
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

}  // namespace
