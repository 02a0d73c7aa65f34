// Contacts: the order of trigger and collision hooks, which pairs report at all, and what
// happens when hooks or the game take colliders out of the world.

#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

using physics_test::Body;
using physics_test::BodyOf;
using physics_test::ContactLog;
using physics_test::PhysicsScene;

namespace {

int StepOf(const std::string& line) {
    return std::stoi(line.substr(line.find('@') + 1));
}

std::vector<std::string> Repeat(const std::string& hook, std::size_t count) {
    return std::vector<std::string>(count, hook);
}

}  // namespace

TEST(TriggerContacts, EnterThenStayEveryStepThenLeaveOnBothSides) {
    PhysicsScene scene;
    auto& zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    auto& ball = scene.Ball("Ball", {-3, 0, 0}, 0.25f);
    BodyOf(ball).SetVelocity({5, 0, 0});  // 0.1 per step: through the zone and out
    ContactLog& zoneLog = PhysicsScene::Log(zone);
    ContactLog& ballLog = PhysicsScene::Log(ball);
    scene.Step(70);

    const std::vector<std::string>& lines = zoneLog.lines;
    ASSERT_GE(lines.size(), 3u);
    const std::size_t stays = lines.size() - 2;
    EXPECT_GE(stays, 20u);  // 2.5 units of overlap at 0.1 per step
    std::vector<std::string> expected = {"Enter Ball"};
    for (const std::string& stay : Repeat("Stay Ball", stays))
        expected.push_back(stay);
    expected.push_back("Leave Ball");
    EXPECT_EQ(zoneLog.Hooks(), expected);
    // One line per step, no step skipped.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(StepOf(lines[i]), StepOf(lines[i - 1]) + 1) << lines[i];

    ASSERT_EQ(ballLog.lines.size(), lines.size());
    EXPECT_EQ(ballLog.lines.front(), "Enter Zone@" + std::to_string(StepOf(lines.front())));
    EXPECT_EQ(ballLog.lines.back(), "Leave Zone@" + std::to_string(StepOf(lines.back())));
}

TEST(TriggerContacts, BoundsThatOverlapAreNotAContact) {
    PhysicsScene scene;
    auto& zone = scene.Box("Zone", {0, 0, 0}, {1, 1, 1}, Body::None, true);
    // Off the box's corner: the sphere's bounds reach into the box, the sphere does not.
    auto& ball = scene.Ball("Ball", {0.8f, 0.8f, 0}, 0.4f);
    ContactLog& log = PhysicsScene::Log(zone);
    scene.Step(5);
    EXPECT_TRUE(log.lines.empty());

    ball.SetPosition({0.75f, 0.5f, 0});  // now it reaches over the face
    scene.Step(1);
    EXPECT_EQ(log.Hooks(), std::vector<std::string>{"Enter Ball"});
}

// Which pairs meet: triggers need a rigid body on one side, solid pairs a dynamic one.
TEST(TriggerContacts, PairsReportByTheirKinds) {
    struct Case {
        const char* name;
        Body moverBody;
        bool moverTrigger;
        bool wallTrigger;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"static trigger and static solid", Body::None, true, false, {}},
        {"static trigger and static trigger", Body::None, true, true, {}},
        {"kinematic solid and static solid", Body::Kinematic, false, false, {}},
        {"kinematic trigger and static solid", Body::Kinematic, true, false, {"Enter Mover"}},
        {"kinematic solid and static trigger", Body::Kinematic, false, true, {"Enter Mover"}},
        {"kinematic trigger and static trigger", Body::Kinematic, true, true, {"Enter Mover"}},
        {"dynamic solid and static solid", Body::Floating, false, false, {"Start Mover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        auto& wall = scene.Box("Wall", {0, 0, 0}, {1, 1, 1}, Body::None, c.wallTrigger);
        scene.Box("Mover", {3, 0, 0}, {1, 1, 1}, c.moverBody, c.moverTrigger);
        ContactLog& log = PhysicsScene::Log(wall);
        scene.Step(2);
        // The game moves the mover into the wall (a dynamic one is teleported there).
        scene.world().FindByPath("Mover")->SetPosition({0.6f, 0, 0});
        scene.Step(1);
        EXPECT_EQ(log.Hooks(), c.expected);
    }
}

TEST(CollisionContacts, StartOnLandingNoFlickerWhileRestingEndWhenLifted) {
    PhysicsScene scene;
    auto& ground = scene.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = scene.Box("Crate", {0, 1, 0}, {1, 1, 1}, Body::Dynamic);
    ContactLog& groundLog = PhysicsScene::Log(ground);
    ContactLog& crateLog = PhysicsScene::Log(crate);
    scene.Step(150);  // lands within half a second, then rests
    EXPECT_EQ(groundLog.Hooks(), std::vector<std::string>{"Start Crate"});
    EXPECT_EQ(crateLog.Hooks(), std::vector<std::string>{"Start Ground"});
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);

    crate.SetPosition({0, 3, 0});
    scene.Step(1);
    EXPECT_EQ(groundLog.Hooks(), (std::vector<std::string>{"Start Crate", "End Crate"}));
    EXPECT_EQ(crateLog.Hooks(), (std::vector<std::string>{"Start Ground", "End Ground"}));
}

TEST(TriggerContacts, NoLeaveWhenAColliderLeavesTheWorld) {
    enum class Action { DisableCollider, DeactivateObject, DestroyObject };
    struct Case {
        const char* name;
        Action action;
        bool onZone;  // the zone's side, or the ball's
    };
    const Case cases[] = {
        {"zone collider disabled", Action::DisableCollider, true},
        {"zone object deactivated", Action::DeactivateObject, true},
        {"zone object destroyed", Action::DestroyObject, true},
        {"ball collider disabled", Action::DisableCollider, false},
        {"ball object deactivated", Action::DeactivateObject, false},
        {"ball object destroyed", Action::DestroyObject, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        auto& zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
        auto& ball = scene.Ball("Ball", {0, 0, 0}, 0.25f);
        ContactLog& zoneLog = PhysicsScene::Log(zone);
        ContactLog& ballLog = PhysicsScene::Log(ball);
        scene.Step(3);
        ASSERT_EQ(zoneLog.Hooks(), (std::vector<std::string>{"Enter Ball", "Stay Ball", "Stay Ball"}));

        platform::SceneObject& target = c.onZone ? zone : ball;
        switch (c.action) {
            case Action::DisableCollider:
                target.GetComponent<platform::Collider>()->SetEnabled(false);
                break;
            case Action::DeactivateObject:
                target.SetActive(false);
                break;
            case Action::DestroyObject:
                scene.world().Destroy(&target);
                break;
        }
        ContactLog& survivor = c.onZone ? ballLog : zoneLog;
        const std::size_t before = survivor.lines.size();
        // Within the frame that destroys it, the collider is already out of the world.
        scene.Step(3);
        EXPECT_EQ(survivor.lines.size(), before) << survivor.lines.back();
        if (c.action != Action::DestroyObject) {
            EXPECT_EQ((c.onZone ? zoneLog : ballLog).lines.size(), 3u);
        }

        // Back in the world while still overlapping: the contact starts over.
        if (c.action == Action::DisableCollider) {
            target.GetComponent<platform::Collider>()->SetEnabled(true);
            scene.Step(1);
            EXPECT_EQ(survivor.Hooks().back(), c.onZone ? "Enter Zone" : "Enter Ball");
        }
    }
}

TEST(TriggerContacts, IgnoredLayerPairsMeetOnceALayerChanges) {
    PhysicsScene scene;
    constexpr int kBucket = 9;
    constexpr int kPainter = 10;
    scene.physics().SetLayersCollide(kBucket, kPainter, false);
    auto& bucket = scene.Box("Bucket", {0, 0, 0}, {2, 2, 2}, Body::None, true, kBucket);
    auto& painter = scene.Ball("Painter", {0, 0, 0}, 0.5f, Body::Floating, false, kPainter);
    ContactLog& log = PhysicsScene::Log(bucket);
    scene.Step(3);
    EXPECT_TRUE(log.lines.empty());

    painter.SetLayer(0);
    scene.Step(2);
    EXPECT_EQ(log.Hooks(), (std::vector<std::string>{"Enter Painter", "Stay Painter"}));
    painter.SetLayer(kPainter);
    scene.Step(2);
    EXPECT_EQ(log.Hooks(), (std::vector<std::string>{"Enter Painter", "Stay Painter", "Leave Painter"}));
}

namespace {

// Gives itself away once, like a bucket: the first painter to touch it destroys it.
class OneShot : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "OneShot";
    std::vector<std::string>* takers = nullptr;  // outlives the component

protected:
    void OnTriggerEnter(platform::Collider& other) override {
        takers->push_back(other.object().name());
        world().Destroy(&object());
    }
};

// Makes a trigger zone with a log where the ball is, from inside a physics step.
class Spawner : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Spawner";
    ContactLog* made = nullptr;

protected:
    void OnPhysicsStep() override {
        if (made)
            return;
        auto& zone = world().CreateObject("Late");
        zone.AddComponent<platform::BoxCollider>()->isTrigger = true;
        made = zone.AddComponent<ContactLog>();
    }
};

}  // namespace

TEST(ContactDelivery, AComponentThatDiesInAHookHearsNoMoreOfTheStep) {
    PhysicsScene scene;
    auto& bucket = scene.Box("Bucket", {0, 0, 0}, {1, 1, 1}, Body::None, true);
    std::vector<std::string> takers;
    bucket.AddComponent<OneShot>()->takers = &takers;
    auto& first = scene.Ball("First", {-3, 0, 0}, 0.25f);
    auto& second = scene.Ball("Second", {3, 0, 0}, 0.25f);
    ContactLog& firstLog = PhysicsScene::Log(first);
    ContactLog& secondLog = PhysicsScene::Log(second);
    scene.Step(1);
    // Both arrive in the same step: the bucket hears one of them, the painters both.
    first.SetPosition({-0.5f, 0, 0});
    second.SetPosition({0.5f, 0, 0});
    scene.Step(3);
    EXPECT_EQ(takers.size(), 1u);
    EXPECT_EQ(firstLog.Hooks(), std::vector<std::string>{"Enter Bucket"});
    EXPECT_EQ(secondLog.Hooks(), std::vector<std::string>{"Enter Bucket"});
}

TEST(ContactDelivery, AComponentMadeDuringTheStepHearsItsFirstContact) {
    PhysicsScene scene;
    scene.Ball("Ball", {0, 0, 0}, 0.25f);
    auto* spawner = scene.world().CreateObject("Spawner").AddComponent<Spawner>();
    scene.Step(2);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_EQ(spawner->made->Hooks(), (std::vector<std::string>{"Enter Ball", "Stay Ball"}));
}

TEST(ContactDelivery, AChildsContactsReachItsBodysObjectToo) {
    PhysicsScene scene;
    auto& zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    auto& painter = scene.world().CreateObject("Painter");
    painter.SetPosition({-3, 0, 0});
    auto* body = painter.AddComponent<platform::RigidBody>();
    body->useGravity = false;
    auto& hand = scene.world().CreateObject("Hand", &painter);
    hand.SetLocalPosition({1, 0, 0});
    hand.AddComponent<platform::SphereCollider>()->radius = 0.25f;
    ContactLog& painterLog = PhysicsScene::Log(painter);
    ContactLog& handLog = PhysicsScene::Log(hand);
    ContactLog& zoneLog = PhysicsScene::Log(zone);
    scene.Step(1);

    body->SetVelocity({5, 0, 0});
    scene.Step(12);  // the hand, 1 unit ahead, reaches the zone; the painter does not
    ASSERT_FALSE(handLog.lines.empty());
    EXPECT_EQ(handLog.Hooks().front(), "Enter Zone");
    EXPECT_EQ(painterLog.lines, handLog.lines);
    EXPECT_EQ(zoneLog.Hooks().front(), "Enter Hand");
}
