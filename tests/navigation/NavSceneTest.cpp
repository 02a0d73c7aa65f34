// A scene's navigation mesh from its static colliders, built when the scene loads.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/navigation/NavTestSupport.h"

using namespace nav_test;

namespace {

constexpr int kYard = 1;

class NavSceneTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t->scenes().LoadNow(kYard));
        ASSERT_TRUE(nav.HasMesh()) << nav.unavailableReason();
    }
    testing_support::TestEngine t{NavContent()};
    platform::Navigation& nav = t->navigation();
    std::vector<glm::vec3> path;
};

TEST_F(NavSceneTest, StaticSolidCollidersOnTheProjectsLayersShapeTheMesh) {
    // The wall: a unit box scaled to 10 x 2 x 1 and turned by its parent to run along z.
    ASSERT_TRUE(nav.FindPath({-6, 0, 0}, {6, 0, 0}, path));
    EXPECT_GT(PathLength(path), 12.5f);
    ForPointsAlong(path, [](glm::vec3 p) {
        ASSERT_FALSE(std::abs(p.x) < 0.6f && std::abs(p.z) < 5.1f) << "through the wall at z = " << p.z;
    });
    // A capsule (radius 1) and a sphere (radius 1.5) on the Default layer are obstacles: near
    // their rims the mesh is still a radius away.
    EXPECT_FALSE(nav.NearestPoint({-5 + 0.8f, 0, -7}, 0.2f, nullptr));
    EXPECT_FALSE(nav.NearestPoint({5 - 1.3f, 0, -7}, 0.2f, nullptr));
    EXPECT_TRUE(nav.NearestPoint({5 - 2.2f, 0, -7}, 0.2f, nullptr));
    // A trigger, a collider moving with a rigid body and one on a layer navigation does not
    // name stand on the line z = 8: they are walked through.
    ASSERT_TRUE(nav.FindPath({-8, 0, 8}, {8, 0, 8}, path));
    EXPECT_EQ(path.size(), 2u);
    // The inactive annex is no floor.
    EXPECT_FALSE(nav.NearestPoint({15, 0, 0}, 0.5f, nullptr));
}

TEST_F(NavSceneTest, TheLoadSaysWhatTheMeshWasBuiltFrom) {
    platform::LogCapture log;
    ASSERT_TRUE(t->scenes().LoadNow(kYard));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "[navigation] Yard: mesh of"));
    EXPECT_TRUE(log.Contains("from 4 static colliders"));
}

TEST_F(NavSceneTest, AnAgentInTheSceneWalksAroundTheWallInTheFrameLoop) {
    platform::NavAgent* walker = t.world().FindByPath("Walker")->GetComponent<platform::NavAgent>();
    ASSERT_TRUE(walker->SetDestination({6, 0, 0}));
    t.RunFor(8.0f);
    EXPECT_EQ(walker->velocity(), glm::vec3(0.0f));
    const glm::vec3 at = walker->object().position();
    EXPECT_LT(glm::length(glm::vec2(at.x - 6, at.z)), 0.01f);
}

TEST_F(NavSceneTest, ARebuildAfterTheLayoutChangesTakesInANewFloor) {
    platform::SceneObject* annex = t.world().FindByPath("Annex");
    annex->SetActive(true);
    EXPECT_FALSE(nav.FindPath({5, 0, 0}, {15, 0, 0}, path)) << "the mesh is as the scene loaded";
    nav.RequestRebuild();
    t.Frame(0.02f);
    EXPECT_TRUE(nav.FindPath({5, 0, 0}, {15, 0, 0}, path));
}

TEST_F(NavSceneTest, AFloorSwitchedOnAtRunTimeRebuildsTheMeshAndAStandingAgentWalksOntoIt) {
    platform::NavAgent* walker = t.world().FindByPath("Walker")->GetComponent<platform::NavAgent>();
    EXPECT_FALSE(walker->SetDestination({15, 0, 0})) << "the annex is no floor yet";
    t.Frame(0.02f);
    EXPECT_FALSE(nav.rebuildRequested()) << "a step without a change builds nothing";
    t.world().FindByPath("Annex")->SetActive(true);
    EXPECT_TRUE(nav.rebuildRequested());
    t.RunFor(10.0f);
    const glm::vec3 at = walker->object().position();
    EXPECT_LT(glm::length(glm::vec2(at.x - 15, at.z)), 0.05f) << "at " << at.x << ", " << at.z;
}

TEST_F(NavSceneTest, AnObstacleThatAppearsOnTheWayIsWalkedAroundAfterTheRebuild) {
    platform::NavAgent* walker = t.world().FindByPath("Walker")->GetComponent<platform::NavAgent>();
    walker->object().SetPosition({-7, 1, -9.0f});
    ASSERT_TRUE(walker->SetDestination({8, 0, -9.0f}));
    t.RunFor(0.5f);
    // A crate lands across the way; one moving with a body or a trigger would change nothing.
    platform::SceneObject& moving = t.world().CreateObject("Cart");
    moving.SetLayer(t->content().layers().IndexOf("Block"));
    moving.AddComponent<platform::BoxCollider>();
    moving.AddComponent<platform::RigidBody>()->isKinematic = true;
    t.Frame(0.02f);
    platform::SceneObject& crate = t.world().CreateObject("Crate 2");
    crate.SetLayer(t->content().layers().IndexOf("Block"));
    crate.SetPosition({0, 1, -9.0f});
    crate.SetLocalScale({1, 2, 5});
    crate.AddComponent<platform::BoxCollider>();
    EXPECT_TRUE(nav.rebuildRequested());
    t.Frame(0.02f);
    EXPECT_FALSE(nav.rebuildRequested());
    EXPECT_FALSE(nav.NearestPoint({0, 0, -9.0f}, 0.3f, nullptr)) << "the crate is cut out of the mesh";
    float closest = 1e9f;
    for (int frame = 0; frame < 600; ++frame) {
        t.Frame();
        const glm::vec3 p = walker->object().position();
        if (p.z < -7.0f)
            closest = std::min(closest, std::abs(p.x));
    }
    EXPECT_GT(closest, 0.5f) << "the agent went through the crate";
    const glm::vec3 at = walker->object().position();
    EXPECT_LT(glm::length(glm::vec2(at.x - 8, at.z + 9.0f)), 0.05f) << "at " << at.x << ", " << at.z;
}

}  // namespace
