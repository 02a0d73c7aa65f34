// Navigation agents: speeding up along the path, stopping at the stopping distance, following
// a moving destination with the game moving the object, and standing without a path.

#include <gtest/gtest.h>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/navigation/NavTestSupport.h"

using namespace nav_test;
using platform::NavAgent;
using platform::SceneObject;

namespace {

// Walks along +z at `speed` for `seconds` of steps, then stands.
class Walker final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Walker";
    float speed = 1.0f;
    float seconds = 0.0f;

protected:
    void OnPhysicsStep() override {
        if (seconds <= 0.0f)
            return;
        const float dt = time().DeltaTime();
        seconds -= dt;
        object().SetPosition(object().position() + glm::vec3(0, 0, speed * dt));
    }
};

// What the game's walkers do every step: aim the agent at the target and move the object with
// the agent's velocity.
class Chaser final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Chaser";
    platform::Handle<SceneObject> target;

protected:
    void OnPhysicsStep() override {
        NavAgent* agent = object().GetComponent<NavAgent>();
        agent->SetDestination(target->position());
        object().SetPosition(object().position() + agent->velocity() * time().DeltaTime());
    }
};

// A 1 m thick, 10 m long wall across the yard between x = -0.5 and 0.5.
float WallGap(glm::vec3 p) {
    const glm::vec2 d = glm::abs(glm::vec2(p.x, p.z)) - glm::vec2(0.5f, 5.0f);
    const float outside = glm::length(glm::max(d, glm::vec2(0.0f)));
    return outside > 0.0f ? outside : std::max(d.x, d.y);
}

float Across(glm::vec3 v) {
    return glm::length(glm::vec2(v.x, v.z));
}

class NavAgentTest : public testing::Test {
protected:
    void SetUp() override {
        const NavShape shapes[] = {Floor(), NavShape::Box(NavSurface::Obstacle, {0, 1, 0},
                                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {1, 2, 10})};
        ASSERT_TRUE(t->navigation().Build(shapes, *t->content().navigation()));
    }
    // The pivot stands 1 m above the floor, as a capsule's centre would.
    NavAgent& MakeAgent(glm::vec3 at = {-6, 1, 0}) {
        SceneObject& object = t.world().CreateObject("Agent");
        object.SetPosition(at);
        return *object.AddComponent<NavAgent>();
    }

    testing_support::TestEngine t{NavContent()};
};

TEST_F(NavAgentTest, SpeedsUpAlongThePathAndStopsAtTheStoppingDistance) {
    for (const float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavAgent& agent = MakeAgent();
        agent.stoppingDistance = stopping;
        const glm::vec3 destination(6, 0, 0);
        ASSERT_TRUE(agent.SetDestination(destination));
        EXPECT_NE(agent.steeringTarget(), destination) << "the first corner is at the wall's end";

        float firstSpeed = 0.0f;
        float topSpeed = 0.0f;
        float lastSpeed = 0.0f;
        float hardestBrake = 0.0f;
        float closest = 1e9f;
        for (int frame = 0; frame < 600; ++frame) {
            t.Frame();  // at most one 0.02 s step per frame
            const float speed = glm::length(agent.velocity());
            if (firstSpeed == 0.0f)
                firstSpeed = speed;
            topSpeed = std::max(topSpeed, speed);
            hardestBrake = std::max(hardestBrake, lastSpeed - speed);
            lastSpeed = speed;
            closest = std::min(closest, WallGap(agent.object().position()));
            ASSERT_NEAR(agent.object().position().y, 1.0f, 0.05f) << "the pivot keeps its height";
        }
        EXPECT_LE(firstSpeed, agent.acceleration * 0.02f + 1e-4f) << "speeds up, does not jump";
        EXPECT_NEAR(topSpeed, agent.speed, 1e-3f);
        EXPECT_LE(hardestBrake, agent.acceleration * 0.02f + 1e-3f) << "slows down, does not stop dead";
        EXPECT_GT(closest, 0.15f) << "never cuts through the wall";
        EXPECT_EQ(agent.velocity(), glm::vec3(0.0f)) << "arrived";
        EXPECT_NEAR(agent.remainingDistance(), stopping, 0.02f);
        EXPECT_NEAR(Across(agent.object().position() - destination), stopping, 0.05f);
        t.world().Destroy(&agent.object());
        t.Frame();
    }
}

TEST_F(NavAgentTest, ADestinationThatMovesNearTheEndIsReachedAndNeverPassed) {
    NavAgent& agent = MakeAgent({-6, 1, -7});
    ASSERT_TRUE(agent.SetDestination({6, 0, -7}));
    t.RunFor(5.0f);
    ASSERT_EQ(agent.velocity(), glm::vec3(0.0f));
    // Moved by less than a re-plan takes: the used-up path is planned again at its end.
    agent.SetDestination({6, 0, -7.04f});
    t.RunFor(1.0f);
    EXPECT_LT(Across(agent.object().position() - glm::vec3(6, 0, -7.04f)), 0.005f);

    // A destination set just ahead of an agent at full speed: it stops there, not beyond.
    agent.SetDestination({-6, 0, -7});
    t.RunFor(2.0f);
    ASSERT_NEAR(glm::length(agent.velocity()), agent.speed, 1e-3f);
    const glm::vec3 ahead = agent.object().position() + glm::vec3(-0.3f, -1, 0);
    agent.SetDestination(ahead);
    float farthest = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        t.Frame();
        farthest = std::max(farthest, ahead.x - agent.object().position().x);
    }
    EXPECT_LE(farthest, 0.005f);
    EXPECT_LT(Across(agent.object().position() - ahead), 0.005f);
}

TEST_F(NavAgentTest, AnAgentPushedOffItsPathPlansAgain) {
    NavAgent& agent = MakeAgent();
    agent.updatePosition = false;
    Chaser* chaser = agent.object().AddComponent<Chaser>();
    SceneObject& target = t.world().CreateObject("Target");
    target.SetPosition({6, 0, 0});
    chaser->target = &target;
    t.RunFor(0.5f);
    const long long plans = agent.planCount();
    // A shove past the wall's end: heading on for the old corner would cut through the wall.
    agent.object().SetPosition({3, 1, 3});
    float closest = 1e9f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        t.Frame();
        closest = std::min(closest, WallGap(agent.object().position()));
    }
    EXPECT_GT(agent.planCount(), plans);
    EXPECT_GT(closest, 0.15f);
    EXPECT_LT(Across(agent.object().position() - target.position()), 0.01f);
}

TEST_F(NavAgentTest, WithUpdatePositionOffTheAgentOnlyComputesItsVelocity) {
    NavAgent& agent = MakeAgent();
    agent.updatePosition = false;
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    t.RunFor(0.5f);
    EXPECT_EQ(agent.object().position(), glm::vec3(-6, 1, 0));
    EXPECT_GT(glm::length(agent.velocity()), 1.0f);
}

TEST_F(NavAgentTest, FollowsAMovingDestinationWhenTheGameMovesItsObject) {
    SceneObject& target = t.world().CreateObject("Target");
    target.SetPosition({6, 0, -3});
    Walker* walker = target.AddComponent<Walker>();
    walker->seconds = 5.0f;

    NavAgent& agent = MakeAgent();
    agent.updatePosition = false;
    agent.stoppingDistance = 0.5f;
    agent.object().AddComponent<Chaser>()->target = &target;

    float closest = 1e9f;
    const long long steps = 400;  // 8 s of 0.02 s steps
    for (int frame = 0; frame < 8 * 60; ++frame) {
        t.Frame();
        closest = std::min(closest, WallGap(agent.object().position()));
    }
    EXPECT_GT(closest, 0.15f);
    EXPECT_NEAR(Across(agent.object().position() - target.position()), 0.5f, 0.1f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    // Setting the destination every step re-plans only when it moved noticeably.
    EXPECT_LT(agent.planCount(), steps / 4);
    const long long plansWhenStill = agent.planCount();
    t.RunFor(2.0f);
    EXPECT_EQ(agent.planCount(), plansWhenStill) << "a destination that stays put is not planned again";
}

TEST_F(NavAgentTest, AnAgentSentWhereNoPathLeadsStands) {
    const NavShape shapes[] = {Floor(), Floor({20, -0.5f, 0}, {6, 1, 6})};
    ASSERT_TRUE(t->navigation().Build(shapes, *t->content().navigation()));
    NavAgent& agent = MakeAgent({0, 1, 0});
    EXPECT_FALSE(agent.SetDestination({20, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    t.RunFor(1.0f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent.object().position(), glm::vec3(0, 1, 0));
    EXPECT_EQ(agent.planCount(), 1) << "the same unreachable destination is not tried every step";
    EXPECT_FALSE(agent.SetDestination({20, 0, 0}));
    EXPECT_EQ(agent.planCount(), 1);
}

}  // namespace
