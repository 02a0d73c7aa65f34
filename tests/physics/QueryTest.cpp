// Sphere overlaps and ray casts: masks, triggers, order, and the world as the game left it.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"
#include "tests/support/alloc/CountingAllocator.h"

using physics_test::Body;
using physics_test::PhysicsScene;
using platform::Collider;
using platform::LayerMask;

namespace {

constexpr int kPaintable = 12;
constexpr int kGround = 8;

// Keeps the order of the colliders, so comparing the names also checks the order in which a query
// reports them.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders)
        names.push_back(collider->object().name());
    return names;
}

// The sphere is fixed at the origin with radius 2, and the tests place their objects around that.
std::vector<std::string> Overlap(PhysicsScene& scene, LayerMask mask, bool includeTriggers = true) {
    return Names(scene.physics().OverlapSphere({0, 0, 0}, 2.0f, mask, includeTriggers));
}

}  // namespace

// The objects differ in layer, trigger flag, body and distance, so each query below leaves out a
// known few.
TEST(OverlapSphere, FiltersByMaskAndKeepsTheOrderOfJoining) {
    PhysicsScene scene;
    scene.Box("A", {1, 0, 0}, {1, 1, 1}, Body::None, false, kPaintable);
    scene.Box("B", {-1, 0, 0}, {1, 1, 1}, Body::None, false, kPaintable);
    auto& c = scene.Box("C", {0, 1, 0}, {1, 1, 1}, Body::None, false, kPaintable);
    scene.Box("Ground", {0, -1, 0}, {1, 1, 1}, Body::None, false, kGround);
    scene.Box("Zone", {0, 0, 1}, {1, 1, 1}, Body::None, true, kPaintable);
    scene.Ball("Mover", {0, 0, -1}, 0.5f, Body::Floating, false, kPaintable);
    // Off the sphere, although its bounds overlap the sphere's.
    scene.Box("Corner", {2.0f, 2.0f, 0}, {1, 1, 1}, Body::None, false, kPaintable);
    scene.Box("Far", {10, 0, 0}, {1, 1, 1}, Body::None, false, kPaintable);
    scene.Step(1);

    const LayerMask paintable = LayerMask::Of({kPaintable});
    // Corner's nearest point is (1.5, 1.5, 0), about 2.12 from the centre and so beyond the radius
    // of 2. Mover has a body and is still listed in its place by joining.
    EXPECT_EQ(Overlap(scene, paintable), (std::vector<std::string>{"A", "B", "C", "Zone", "Mover"}));
    EXPECT_EQ(Overlap(scene, paintable, false), (std::vector<std::string>{"A", "B", "C", "Mover"}));
    EXPECT_EQ(Overlap(scene, LayerMask::Of({kGround})), std::vector<std::string>{"Ground"});
    EXPECT_EQ(Overlap(scene, LayerMask::Of({kGround, kPaintable})).size(), 6u);
    // A mask without bits matches no layer, while the default LayerMask{} used in other tests
    // finds colliders on layers 0 and 12.
    EXPECT_TRUE(Overlap(scene, LayerMask{0}).empty());

    // Leaving and joining again puts a collider last.
    c.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Overlap(scene, paintable), (std::vector<std::string>{"A", "B", "Zone", "Mover"}));
    c.GetComponent<Collider>()->SetEnabled(true);
    // C was third and is now fifth, and no step ran in between: the query itself takes in the
    // change.
    EXPECT_EQ(Overlap(scene, paintable), (std::vector<std::string>{"A", "B", "Zone", "Mover", "C"}));

    // The list starts with eight null entries to show that the search replaces the contents
    // instead of adding to them. A leftover null would be followed in Names.
    std::vector<Collider*> reused(8, nullptr);
    scene.physics().OverlapSphere({10, 0, 0}, 0.6f, paintable, reused);
    EXPECT_EQ(Names(reused), std::vector<std::string>{"Far"});
}

// No step runs between the change and the query.
// Pooled copies switched on in play, more at once than the world ever held, take the room made
// after the load; a search's list kept between searches has room for all it finds.
TEST(OverlapSphere, MoreCollidersThanEverAfterMakingRoomAllocateNothing) {
    PhysicsScene scene;
    scene.Box("First", {0, 0, 0}, {1, 1, 1});
    std::vector<platform::SceneObject*> copies;
    for (int i = 0; i < 40; ++i) {
        platform::SceneObject& copy = scene.world().CreateObject("Copy");
        // Switched off before the collider is added, so the copy's collider stays out of the world
        // until the copy is switched on.
        copy.SetActive(false);
        // The last copy sits at x = 0.39, and its box still covers the origin, so the search finds
        // every copy that is on.
        copy.SetPosition({0.01f * static_cast<float>(i), 0, 0});
        copy.AddComponent<platform::BoxCollider>();
        copies.push_back(&copy);
    }
    // Works on the half-open range from `from` up to but not including `to`.
    auto switchOn = [&](std::size_t from, std::size_t to, bool on) {
        for (std::size_t i = from; i < to; ++i)
            copies[i]->SetActive(on);
    };
    // Half of them out at a time, as a pool hands them out and back.
    switchOn(0, 20, true);
    // The halves take turns, so at most 20 copies are on together before the measurement, against
    // 40 during it.
    scene.Step(1);
    switchOn(0, 20, false);
    switchOn(20, 40, true);
    scene.Step(1);
    switchOn(20, 40, false);
    scene.Step(1);
    std::vector<Collider*> found;
    scene.physics().OverlapSphere({0, 0, 0}, 0.5f, LayerMask{}, found);
    // Only First is left, so the list has held a single result when room is made, and the search
    // below needs 41 places.
    ASSERT_EQ(found.size(), 1u);
    // Has to come after all the copies exist and before counting starts, since making the room may
    // itself allocate.
    scene.physics().MakeRoom();

    const std::uint64_t before = testing_support::AllocationCount();
    // Switching on, stepping and searching are all inside the measured stretch, so an allocation
    // in any of them fails the test.
    switchOn(0, 40, true);
    scene.Step(1);
    scene.physics().OverlapSphere({0, 0, 0}, 0.5f, LayerMask{}, found);
    EXPECT_EQ(testing_support::AllocationCount() - before, 0u);
    EXPECT_EQ(found.size(), 41u);
}

TEST(OverlapSphere, SeesWhatTheGameChangedSinceTheLastStep) {
    PhysicsScene scene;
    auto& moved = scene.Box("Moved", {1, 0, 0}, {1, 1, 1});
    auto& house = scene.world().CreateObject("House");
    auto& wall = scene.world().CreateObject("Wall", &house);
    wall.SetLocalPosition({0, 1, 0});
    wall.AddComponent<platform::BoxCollider>();
    // The near face is at x = -1.8, just inside the radius of 2. At half scale it moves to -2.05,
    // just outside, so the scale alone decides the result.
    auto& shrunk = scene.Box("Shrunk", {-2.3f, 0, 0}, {1, 1, 1});
    auto& finished = scene.Box("Finished", {0, -1, 0}, {1, 1, 1}, Body::None, false, kPaintable);
    scene.Step(1);
    EXPECT_EQ(Overlap(scene, LayerMask{}), (std::vector<std::string>{"Moved", "Wall", "Shrunk", "Finished"}));

    moved.SetPosition({5, 0, 0});
    // The wall's own local position stays (0, 1, 0), but its world position becomes (0, 6, 0), out
    // of reach.
    house.SetPosition({0, 5, 0});  // the wall goes with its parent
    shrunk.SetLocalScale({0.5f, 0.5f, 0.5f});
    finished.SetLayer(0);  // a finished wall leaves the paintable layer
    EXPECT_TRUE(Overlap(scene, LayerMask::Of({kPaintable})).empty());
    // Finished did not move: it is found through its new layer, and it is the only one of the four
    // still within the radius.
    EXPECT_EQ(Overlap(scene, LayerMask{}), std::vector<std::string>{"Finished"});
    // The step must not bring back the old layer that the query has already replaced.
    scene.Step(1);
    EXPECT_TRUE(Overlap(scene, LayerMask::Of({kPaintable})).empty());
}

TEST(RayCast, FirstHitOnTheMaskWithPointNormalAndDistance) {
    PhysicsScene scene;
    scene.Box("Near", {5, 0, 0}, {1, 1, 1}, Body::None, false, kPaintable);
    scene.Box("Zone", {3, 0, 0}, {1, 1, 1}, Body::None, true, kPaintable);
    scene.Box("Far", {8, 0, 0}, {1, 1, 1}, Body::None, false, kGround);
    scene.Step(1);

    platform::RayHit hit;
    // The direction has length 2 on purpose: the distances below are in world units and do not
    // depend on that length.
    ASSERT_TRUE(scene.physics().RayCast({0, 0, 0}, {2, 0, 0}, 100.0f, LayerMask{}, &hit));
    // Triggers count unless the last argument turns them off, and Zone's face at x = 2.5 comes
    // before Near's at 4.5.
    EXPECT_EQ(hit.object->name(), "Zone");
    ASSERT_TRUE(scene.physics().RayCast({0, 0, 0}, {2, 0, 0}, 100.0f, LayerMask{}, &hit, false));
    EXPECT_EQ(hit.object->name(), "Near");
    EXPECT_EQ(hit.collider, hit.object->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);

    // Near and Zone are in the way but not on the mask, so the ray passes through them to Far's
    // face at 8 - 0.5 = 7.5.
    ASSERT_TRUE(scene.physics().RayCast({0, 0, 0}, {1, 0, 0}, 100.0f, LayerMask::Of({kGround}), &hit));
    EXPECT_EQ(hit.object->name(), "Far");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // The nearest face is at 2.5, beyond the reach of 2.
    EXPECT_FALSE(scene.physics().RayCast({0, 0, 0}, {1, 0, 0}, 2.0f, LayerMask{}, &hit));
    // A ray from inside a collider does not see that collider.
    EXPECT_FALSE(
        scene.physics().RayCast({5, 0, 0}, {1, 0, 0}, 100.0f, LayerMask::Of({kPaintable}), &hit, false));
    EXPECT_FALSE(scene.physics().RayCast({0, 0, 0}, {0, 1, 0}, 100.0f, LayerMask{}, &hit));
    // A zero vector cannot be normalised, so the answer must be a plain miss.
    EXPECT_FALSE(scene.physics().RayCast({0, 0, 0}, {0, 0, 0}, 100.0f, LayerMask{}, &hit));
}

TEST(RayCast, AimsAtTheGroundBelowFromAbove) {
    PhysicsScene scene;
    auto& ground = scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, Body::None, false, kGround);
    // The box turns about its own centre at y = -0.5, not about the origin, which is why the top
    // face no longer passes through y = 0 at x = 0.
    ground.SetRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1)));
    platform::RayHit hit;
    // Found without a step: the ground joined this frame.
    ASSERT_TRUE(scene.physics().RayCast({0, 5, 0}, {0, -1, 0}, 10.0f, LayerMask::Of({kGround}), &hit));
    const float cosine = std::cos(glm::radians(10.0f));
    // The face lies 0.5 from the centre along its normal, so (y + 0.5) * cos = 0.5 at x = 0, which
    // gives y of about 0.0077.
    EXPECT_NEAR(hit.point.y, 0.5f * (1.0f - cosine) / cosine, 1e-3f);  // the tilted top face at x = 0
    // The upward normal turned 10 degrees about z is (-sin 10, cos 10), about (-0.174, 0.985).
    EXPECT_NEAR(hit.normal.x, -std::sin(glm::radians(10.0f)), 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::cos(glm::radians(10.0f)), 1e-3f);
}

TEST(RayCast, APlainColliderIsMetExactlyWhereBulletMeetsItsShapeRoughly) {
    // The same turned box and ball twice: as colliders of their own (met exactly) and, 50 m
    // further on, in kinematic bodies (met by Bullet's own ray test, which closes in on the
    // surface step by step and is a few millimetres off).
    PhysicsScene scene;
    // Far more than the longest ray's reach of 10, so rays cast at one set never touch the other.
    const glm::vec3 away(0, 0, 50);
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 0.5f)));
    // The box is kept as half extents for the face check further down and doubled where it is
    // made, because Box takes full sizes.
    const glm::vec3 boxAt(3, 0, 0), half(0.5f, 1.0f, 0.25f), ballAt(-3, 1, 0);
    const float radius = 0.75f;
    for (const Body body : {Body::None, Body::Kinematic}) {
        const glm::vec3 at = body == Body::None ? glm::vec3(0.0f) : away;
        scene.Box("Box", at + boxAt, half * 2.0f, body).SetRotation(turn);
        scene.Ball("Ball", at + ballAt, radius, body);
    }
    scene.Step(1);

    struct Ray {
        glm::vec3 from, direction;
        float reach;
    };
    // Some rays are meant to miss, such as the one along x that stops at 1.5 before the box and
    // the one that starts at x = 6, past it. Both sets must agree on misses too.
    const Ray rays[] = {
        {{0, 0, 0}, {1, 0, 0}, 10},     {{0, 0.3f, 0.1f}, {1, 0.05f, 0}, 10}, {{3, 5, 0}, {0, -1, 0}, 10},
        {{3, 5, 0.6f}, {0, -1, 0}, 10}, {{0, 0, 0}, {-1, 0.3f, 0}, 10},       {{0, 1, 0}, {-1, 0, 0}, 10},
        {{0, 0, 0}, {1, 0, 0}, 1.5f},   {{0, 0, 0}, {-1, 0, 0}, 1.0f},        {{-3, 4, 0.7f}, {0, -1, 0}, 10},
        {{6, 0, 0}, {1, 0, 0}, 10},     {{0, 3, 0}, {1, 0, 0}, 10},           {{-1, 1.8f, 0}, {-1, 0, 0}, 10},
        {{3, 0, -5}, {0, 0, 1}, 10},    {{-3, 1, 5}, {0, 0, -1}, 10},
    };
    int hits = 0;
    for (const Ray& ray : rays) {
        SCOPED_TRACE(testing::Message() << "from " << ray.from.x << "," << ray.from.y << "," << ray.from.z);
        platform::RayHit own;
        platform::RayHit inBody;
        const bool ownHit = scene.physics().RayCast(ray.from, ray.direction, ray.reach, LayerMask{}, &own);
        const bool bodyHit =
            scene.physics().RayCast(ray.from + away, ray.direction, ray.reach, LayerMask{}, &inBody);
        ASSERT_EQ(ownHit, bodyHit);
        if (!ownHit)
            continue;
        ++hits;
        EXPECT_EQ(own.object->name(), inBody.object->name());
        // The wide tolerance covers Bullet's approximate answer, while the plain collider's own
        // point and normal are held to 1e-4.
        EXPECT_NEAR(own.distance, inBody.distance, 0.02f);
        EXPECT_NEAR(glm::distance(own.point, ray.from + glm::normalize(ray.direction) * own.distance), 0.0f,
                    1e-4f);
        if (own.object->name() == "Box") {
            // On a face, with that face's outward normal.
            const glm::vec3 local = glm::inverse(turn) * (own.point - boxAt);
            const glm::vec3 reach = glm::abs(local) / half;
            // The axis with the largest ratio is the face that was hit. A local point (-0.5, 0.4,
            // 0.1) gives ratios (1, 0.4, 0.4), so axis 0, and its sign makes the outward normal
            // (-1, 0, 0).
            const int face = reach.x > reach.y ? (reach.x > reach.z ? 0 : 2) : (reach.y > reach.z ? 1 : 2);
            EXPECT_NEAR(reach[face], 1.0f, 1e-4f);
            glm::vec3 outward(0.0f);
            outward[face] = local[face] > 0.0f ? 1.0f : -1.0f;
            EXPECT_NEAR(glm::distance(own.normal, turn * outward), 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(glm::distance(own.point, ballAt), radius, 1e-4f);
            // Dividing the offset from the centre by the radius gives the unit normal without a
            // square root.
            EXPECT_NEAR(glm::distance(own.normal, (own.point - ballAt) / radius), 0.0f, 1e-4f);
        }
    }
    // Rays that miss in both sets skip the detailed checks, so without this the test could pass
    // having compared nothing.
    EXPECT_GE(hits, 8) << "most of the rays meet a shape";
}
