// Rigid bodies: gravity and velocity, frozen rotation, teleports, kinematic bodies and the
// colliders on a body's children.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/physics/PhysicsScene.h"

using physics_test::Body;
using physics_test::BodyOf;
using physics_test::PhysicsScene;
using platform::LayerMask;

// Each test builds a small physics scene, steps it a fixed number of times and compares positions
// and velocities with values worked out by hand. Fifty steps make one second, so a step is 0.02 s,
// and the expected numbers rest on that. Control runs both ways between object and body: a
// simulated body moves its object, while setting the object's position moves the body.
TEST(RigidBody, FallsUnderGravityAndKeepsTheVelocitySetOnIt) {
    PhysicsScene scene;
    auto& falling = scene.Ball("Falling", {0, 100, 0}, 0.5f, Body::Dynamic);
    auto& sliding = scene.Ball("Sliding", {10, 0, 0}, 0.5f, Body::Floating);
    BodyOf(sliding).SetVelocity({2, 0, -1});  // before it has ever stepped
    scene.Step(50);                           // one second

    EXPECT_NEAR(BodyOf(falling).velocity().y, -9.81f, 1e-3f);
    // The exact fall after 1 s is 4.905 units. Stepping with the velocity updated first gives
    // about 5.003, so the tolerance must cover that 0.098.
    EXPECT_NEAR(falling.position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(sliding.position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(sliding.position().z, -1.0f, 1e-4f);
    const glm::vec3 v = BodyOf(sliding).velocity();
    EXPECT_NEAR(v.x, 2.0f, 1e-5f);
    EXPECT_NEAR(v.z, -1.0f, 1e-5f);

    // Disabled and enabled again, the body goes on as it was.
    BodyOf(sliding).SetEnabled(false);
    scene.Step(10);
    EXPECT_NEAR(sliding.position().x, 12.0f, 1e-4f);
    BodyOf(sliding).SetEnabled(true);
    scene.Step(10);
    // Ten steps are 0.2 s, so 0.4 units at speed 2: the velocity outlived the time switched off,
    // and the pause added no distance.
    EXPECT_NEAR(sliding.position().x, 12.4f, 1e-4f);
}

TEST(RigidBody, FrozenRotationKeepsABodyUpright) {
    // The free crate is the counter-check: without it, a crate that never turns at all would pass
    // the frozen case.
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        PhysicsScene scene;
        scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        // Dropped on an edge, a free crate tips over.
        auto& crate = scene.Box("Crate", {0, 1.5f, 0}, {1, 1, 1}, Body::Dynamic);
        const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
        crate.SetRotation(tilted);
        platform::RigidBody& body = BodyOf(crate);
        body.freezeRotationX = body.freezeRotationY = body.freezeRotationZ = frozen;
        scene.Step(5);
        // Left alone, 3 radians per second would turn the crate by 6 radians in the 100 steps that
        // follow, so the frozen axes must cancel a spin set directly as well as the tipping.
        body.SetAngularVelocity({0, 3, 0});
        scene.Step(100);
        // Takes the starting tilt out, so 0 means the crate still leans at 30 degrees, not that it
        // stands level.
        const float turned = glm::degrees(glm::angle(glm::inverse(tilted) * crate.rotation()));
        if (frozen)
            EXPECT_NEAR(turned, 0.0f, 0.01f);
        else
            EXPECT_GT(turned, 10.0f);
    }
}

TEST(RigidBody, MovingItsObjectTeleportsTheBodyWithItsVelocity) {
    PhysicsScene scene;
    auto& ball = scene.Ball("Ball", {0, 0, 0}, 0.5f);
    BodyOf(ball).SetVelocity({1, 0, 0});
    scene.Step(10);
    EXPECT_NEAR(ball.position().x, 0.2f, 1e-4f);

    ball.SetPosition({-5, 3, 0});
    scene.Step(10);
    // 0.2 units on from the new place at -5. A body that kept its own position would put the ball
    // back near 0.4.
    EXPECT_NEAR(ball.position().x, -4.8f, 1e-4f);
    EXPECT_NEAR(ball.position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(BodyOf(ball).velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBody, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    PhysicsScene scene;
    auto& pusher = scene.Box("Pusher", {-2, 0, 0}, {1, 1, 1}, Body::Kinematic);
    auto& crate = scene.Box("Crate", {0, 0, 0}, {1, 1, 1}, Body::Floating);
    BodyOf(pusher).SetVelocity({100, 0, 0});  // ignored: the object leads
    scene.Step(1);
    for (int i = 0; i < 50; ++i) {
        pusher.SetPosition(pusher.position() + glm::vec3(0.04f, 0, 0));  // 2 per second
        scene.Step(1);
    }
    EXPECT_NEAR(pusher.position().x, 0.0f, 1e-4f);
    // The body's velocity comes from how far the object moved: 0.04 units in 0.02 s is 2, and
    // nothing is left of the 100 set above.
    EXPECT_NEAR(BodyOf(pusher).velocity().x, 2.0f, 1e-3f);
    // Two boxes one unit wide touch at a centre distance of 1, and the pusher ends at 0, so the
    // crate must be near 1 or beyond; 0.9 allows a little overlap.
    EXPECT_GT(crate.position().x, 0.9f);  // pushed ahead, not passed through
}

TEST(RigidBody, CollidersOnChildrenMoveWithTheBody) {
    PhysicsScene scene;
    auto& ground = scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& cart = scene.world().CreateObject("Cart");
    cart.SetPosition({0, 2, 0});
    auto* body = cart.AddComponent<platform::RigidBody>();
    // Keeps the cart from tipping, so that the heights below can be worked out exactly.
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    auto& left = scene.world().CreateObject("Left", &cart);
    left.SetLocalPosition({-1, 0, 0});
    left.AddComponent<platform::BoxCollider>();
    auto& right = scene.world().CreateObject("Right", &cart);
    right.SetLocalPosition({1, 0, 0});
    right.AddComponent<platform::SphereCollider>()->radius = 0.5f;
    physics_test::ContactLog& groundLog = PhysicsScene::Log(ground);
    scene.Step(100);  // falls and rests on both wheels

    EXPECT_NEAR(cart.position().y, 0.5f, 0.02f);
    // The ground hears the child that carries the collider, not the cart, and once for each wheel
    // although they rest for many steps.
    EXPECT_EQ(groundLog.Hooks(), (std::vector<std::string>{"Start Left", "Start Right"}));
    EXPECT_EQ(left.GetComponent<platform::Collider>()->attachedRigidBody(), body);
    platform::RayHit hit;
    ASSERT_TRUE(scene.physics().RayCast({1, 5, 0}, {0, -1, 0}, 10.0f, LayerMask{}, &hit));
    EXPECT_EQ(hit.object, &right);
    // The cart rests at 0.5 and the sphere's radius is 0.5, so its top is at 1.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
    EXPECT_EQ(scene.physics().OverlapSphere({-1, 0.5f, 0}, 0.1f, LayerMask{}).front()->object().name(),
              "Left");

    // Without its body, the cart's colliders are static: they stay where the cart was.
    body->SetEnabled(false);
    EXPECT_EQ(left.GetComponent<platform::Collider>()->attachedRigidBody(), nullptr);
    cart.SetPosition({0, 10, 0});
    scene.Step(20);
    // With the body off, gravity has no hold: 20 steps of falling would have cost about 0.8 units.
    EXPECT_NEAR(cart.position().y, 10.0f, 1e-4f);
    ASSERT_TRUE(scene.physics().RayCast({1, 20, 0}, {0, -1, 0}, 20.0f, LayerMask{}, &hit));
    EXPECT_EQ(hit.object, &right);
    // The sphere's top is now 0.5 above the cart's new height. The ray reaches from 20 down to 0,
    // so a collider left at the old height would be hit near 1 instead.
    EXPECT_NEAR(hit.point.y, 10.5f, 0.02f);
}
