// What a sync looks at: only what the game changed, so static colliders cost nothing per step
// or query however many there are.

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

using physics_test::Body;
using physics_test::PhysicsScene;
using platform::Collider;
using platform::LayerMask;

namespace {

std::vector<std::string> Around(PhysicsScene& scene, const glm::vec3& center) {
    std::vector<std::string> names;
    for (const Collider* collider : scene.physics().OverlapSphere(center, 0.5f, LayerMask{}))
        names.push_back(collider->object().name());
    return names;
}

}  // namespace

TEST(PhysicsSync, LooksOnlyAtWhatChanged) {
    PhysicsScene scene;
    auto& house = scene.world().CreateObject("House");
    for (int i = 0; i < 3; ++i) {
        auto& wall = scene.world().CreateObject("Wall " + std::to_string(i), &house);
        wall.SetLocalPosition({static_cast<float>(i) * 2.0f, 0, 20});
        wall.AddComponent<platform::BoxCollider>();
    }
    for (int i = 0; i < 200; ++i)
        scene.Box("Post " + std::to_string(i),
                  {static_cast<float>(i % 20) * 3.0f, 0, static_cast<float>(i / 20) * -3.0f - 5.0f},
                  {1, 1, 1});
    auto& mover = scene.Ball("Mover", {0, 5, 0}, 0.5f, Body::Kinematic);
    scene.Step(1);
    EXPECT_EQ(scene.physics().CollidersLastSynced(), 204u) << "everything is new";

    struct Case {
        const char* what;
        std::function<void()> change;
        std::size_t synced;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"a post moves",
         [&] {
             scene.world().FindByPath("Post 7")->SetPosition({0, 0, 40});
         },
         1},
        {"a post changes layer", [&] { scene.world().FindByPath("Post 8")->SetLayer(3); }, 1},
        {"the house moves its walls",
         [&] {
             house.SetPosition({1, 0, 0});
         },
         3},
        {"a wall is set down where it was",
         [&] {
             house.FindChild("Wall 1")->SetLocalPosition({2, 0, 20});
         },
         1},
        {"an object without colliders moves",
         [&] {
             scene.world().CreateObject("Cloud").SetPosition({1, 1, 1});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Around(scene, {0, 0, 0});
        EXPECT_EQ(scene.physics().CollidersLastSynced(), c.synced);
        Around(scene, {0, 0, 0});
        EXPECT_EQ(scene.physics().CollidersLastSynced(), 0u) << "a second query after no change";
        // A step reads the bodies' colliders again, and nothing static.
        scene.Step(1);
        EXPECT_EQ(scene.physics().CollidersLastSynced(), 1u);
    }
    mover.SetPosition({0, 0, 40});
    EXPECT_EQ(Around(scene, {0, 0, 40}), (std::vector<std::string>{"Post 7", "Mover"}));
    EXPECT_EQ(Around(scene, {3, 0, 20}), std::vector<std::string>{"Wall 1"});
}

TEST(PhysicsSync, SeesFieldsRefreshedInPlaceAndCollidersTakenIntoABody) {
    PhysicsScene scene;
    auto& post = scene.Box("Post", {0, 0, 0}, {1, 1, 1});
    auto& cart = scene.Box("Cart", {10, 0, 0}, {1, 1, 1}, Body::Kinematic);
    scene.Step(1);
    EXPECT_TRUE(Around(scene, {0, 0, 2}).empty());

    // A static collider grown in place, then told.
    post.GetComponent<platform::BoxCollider>()->size = {1, 1, 4};
    post.GetComponent<Collider>()->Refresh();
    EXPECT_EQ(Around(scene, {0, 0, 2}), std::vector<std::string>{"Post"});

    // Loaded onto the cart: it moves with the cart's body from then on.
    post.SetParent(&cart);
    EXPECT_EQ(post.GetComponent<Collider>()->attachedRigidBody(), &physics_test::BodyOf(cart));
    scene.Step(1);
    cart.SetPosition({20, 0, 0});
    scene.Step(1);
    EXPECT_TRUE(Around(scene, {0, 0, 2}).empty());
    EXPECT_EQ(Around(scene, {10, 0, 2}), std::vector<std::string>{"Post"});

    // The cart's body goes: the post is static again, still a part of the cart's object.
    physics_test::BodyOf(cart).SetEnabled(false);
    scene.Step(1);
    EXPECT_EQ(post.GetComponent<Collider>()->attachedRigidBody(), nullptr);
    EXPECT_EQ(Around(scene, {10, 0, 2}), std::vector<std::string>{"Post"});
    cart.SetPosition({30, 0, 0});
    EXPECT_EQ(Around(scene, {20, 0, 2}), std::vector<std::string>{"Post"});
    EXPECT_TRUE(Around(scene, {10, 0, 2}).empty());
}

TEST(PhysicsSync, ATurnIsNotAResize) {
    PhysicsScene scene;
    scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& painter = scene.Ball("Painter", {0, 0.5f, 0}, 0.5f, Body::Kinematic);
    auto& arm = scene.world().CreateObject("Arm", &painter);
    arm.SetLocalPosition({0.6f, 0, 0});
    arm.AddComponent<platform::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    scene.Step(1);
    const std::size_t built = scene.physics().ShapesBuilt();

    // Turning leaves float noise in the world matrix's column lengths; the shapes stay as made
    // (a rebuild would take the body out of the world and back, dropping its contacts).
    for (int i = 1; i <= 120; ++i) {
        painter.SetRotation(glm::angleAxis(glm::radians(7.3f * static_cast<float>(i)), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(0.1f * static_cast<float>(i)), glm::vec3(1, 0, 0)));
        scene.Step(1);
    }
    EXPECT_EQ(scene.physics().ShapesBuilt(), built);
    const std::vector<std::string> near = Around(scene, painter.TransformPoint({0.6f, 0, 0}));
    EXPECT_NE(std::find(near.begin(), near.end(), "Arm"), near.end()) << "the arm turned with its body";

    // A real resize, however small, is one.
    arm.SetLocalScale({1.001f, 1, 1});
    scene.Step(1);
    EXPECT_EQ(scene.physics().ShapesBuilt(), built + 1);
}
