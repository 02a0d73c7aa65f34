// The painting jobs of the game's content: each a house of its own with what a level needs, the
// paint standing out against the ground beside every wall, and the painter in the camera's sight
// wherever it stands to paint, large enough to read on a phone.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "game/camera/ChildPuppet.h"
#include "game/camera/FixedCamFollow.h"
#include "game/camera/OccluderFader.h"
#include "game/flow/LevelManager.h"
#include "game/painting/HouseOwner.h"
#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintPalette.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/Player.h"
#include "game/painting/PlayerLevelCanvas.h"
#include "game/painting/WallMaster.h"
#include "game/supply/BucketStack.h"
#include "game/supply/CollectiblePaint.h"
#include "game/supply/DroppingFillerLiquid.h"
#include "game/ui/CanvasHandler.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Build indices 3 and up are the painting jobs, one per looping level of the level progression.
constexpr int kFirstJob = 3;

std::vector<int> JobScenes() {
    TestEngine t(testing_support::GameContentOptions());
    EXPECT_TRUE(t->scenes().LoadNow(0));
    std::vector<int> jobs;
    if (const game::LevelManager* levels = game::LevelManager::Instance.get()) {
        for (int index = kFirstJob; index < kFirstJob + levels->loopingLevelCount; ++index)
            jobs.push_back(index);
    }
    EXPECT_FALSE(jobs.empty()) << "the boot scene's level progression lists the painting jobs";
    return jobs;
}

// Every level scene with a house to paint: the first job and the painting jobs.
std::vector<int> HouseScenes() {
    std::vector<int> scenes = JobScenes();
    scenes.insert(scenes.begin(), kFirstJob - 1);
    return scenes;
}

// A renderer's drawn volume: the built-in meshes fill the unit cube around their origin, flat
// ones only its middle plane.
struct DrawnBox {
    glm::mat4 toLocal;
    glm::vec3 half;
    const platform::MeshRenderer* renderer;
};

std::vector<DrawnBox> DrawnScenery(platform::World& world) {
    std::vector<DrawnBox> boxes;
    for (platform::MeshRenderer* renderer : world.FindAll<platform::MeshRenderer>()) {
        // Characters and the pets that walk about move; what they pass is not the scenery's concern.
        if (renderer->object().root()->GetComponent<platform::Animator>() ||
            renderer->object().GetComponentInParent<game::ChildPuppet>())
            continue;
        glm::vec3 half(0.5f);
        if (renderer->mesh == "Quad")
            half.z = 0.0f;
        if (renderer->mesh == "Plane")
            half.y = 0.0f;
        boxes.push_back({glm::inverse(renderer->object().LocalToWorld()), half, renderer});
    }
    return boxes;
}

// The distance along the segment from `a` to `b` (0 to 1) at which it enters the box, if it does.
bool Enters(const DrawnBox& box, const glm::vec3& a, const glm::vec3& b, float* at) {
    const glm::vec3 from = glm::vec3(box.toLocal * glm::vec4(a, 1.0f));
    const glm::vec3 to = glm::vec3(box.toLocal * glm::vec4(b, 1.0f));
    const glm::vec3 d = to - from;
    float near = 0.0f, far = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-7f) {
            if (std::abs(from[axis]) > box.half[axis] || box.half[axis] == 0.0f)
                return false;
            continue;
        }
        float t0 = (-box.half[axis] - from[axis]) / d[axis];
        float t1 = (box.half[axis] - from[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far)
            return false;
    }
    *at = near;
    return true;
}

std::vector<game::PaintablePart*> Walls(platform::World& world) {
    return world.FindAll<game::PaintablePart>();
}

// CIE 1976 colour difference of two sRGB colours: about 2 is just noticeable, 40 and more is
// plainly a different colour.
float ColourDifference(const glm::vec4& a, const glm::vec4& b) {
    auto lab = [](const glm::vec4& c) {
        auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        const float r = linear(c.x), g = linear(c.y), bl = linear(c.z);
        const float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
        const float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
        const float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
        auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
        return glm::vec3(116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z)));
    };
    return glm::length(lab(a) - lab(b));
}

TEST(Jobs, EachJobIsAHouseWithItsMasterOwnerPainterAndServices) {
    for (int index : JobScenes()) {
        TestEngine t(testing_support::GameContentOptions());
        platform::LogCapture log;
        ASSERT_TRUE(t->scenes().LoadNow(index)) << testing_support::ErrorLines(log);
        t.Frames(3);
        const std::string scene = t->content().SceneName(index);
        EXPECT_EQ(testing_support::ErrorLines(log), "") << scene;

        const std::vector<game::WallMaster*> masters = t.world().FindAll<game::WallMaster>();
        ASSERT_EQ(masters.size(), 1u) << scene;
        const game::WallMaster& master = *masters[0];
        const std::vector<game::PaintablePart*> walls = Walls(t.world());
        EXPECT_GE(walls.size(), 8u) << scene;
        EXPECT_EQ(master.remainingWalls.size(), walls.size()) << scene << ": every wall reports to the house";
        const int paintable = t->content().layers().IndexOf("Paintable");
        std::set<game::PaintInfrastructure> kinds;
        for (game::PaintablePart* wall : walls) {
            kinds.insert(wall->paintInfrastructure);
            EXPECT_EQ(wall->object().layer(), paintable) << scene << ": " << wall->object().name();
            EXPECT_TRUE(wall->object().GetComponent<platform::BoxCollider>()) << scene;
        }
        EXPECT_EQ(kinds.size(), 2u) << scene << ": both wall display kinds";
        ASSERT_TRUE(master.owner) << scene;

        platform::SceneObject* player = t.world().FindWithTag("Player");
        ASSERT_TRUE(player && player->GetComponent<game::Player>()) << scene;
        const auto* camera = t.world().FindFirst<game::FixedCamFollow>();
        ASSERT_TRUE(camera) << scene;
        EXPECT_EQ(camera->target.get(), player) << scene;
        const auto* bank = t.world().FindFirst<game::PaintMaterialBank>();
        ASSERT_TRUE(bank) << scene;
        EXPECT_EQ(bank->palettes.size(), 6u) << scene;
        EXPECT_TRUE(game::CanvasHandler::instance) << scene;

        // The owner can walk over to the painter.
        std::vector<glm::vec3> path;
        EXPECT_TRUE(t->navigation().FindPath(master.owner->object().position(), player->position(), path))
            << scene;
    }
}

// The painter arrives with an empty tank that holds a small part of the house: it fills up from
// loose buckets, a pipe's stack or under the pour, all of which it can walk to from its start.
TEST(Jobs, EachJobHasPaintToFetchAndATankThatNeedsSeveralRefills) {
    std::size_t mostFillers = 0;
    for (int index : HouseScenes()) {
        TestEngine t(testing_support::GameContentOptions());
        ASSERT_TRUE(t->scenes().LoadNow(index));
        t.Frames(3);
        const std::string scene = t->content().SceneName(index);
        auto* player = t.world().FindFirst<game::Player>();
        ASSERT_TRUE(player) << scene;
        EXPECT_FALSE(player->playerLevels.empty()) << scene;
        EXPECT_EQ(player->level, 0) << scene;
        EXPECT_EQ(player->remainigPaintInTank, 0.0f) << scene;
        float house = 0.0f;
        for (const game::PaintablePart* wall : Walls(t.world()))
            house += wall->neededPaint + wall->treshold;
        EXPECT_LT(player->maxPaintInTank * 3.0f, house)
            << scene << ": a full tank paints a third of the house at most";

        const std::vector<game::DroppingFillerLiquid*> fillers =
            t.world().FindAll<game::DroppingFillerLiquid>();
        mostFillers = std::max(mostFillers, fillers.size());
        ASSERT_FALSE(fillers.empty()) << scene;
        for (const game::DroppingFillerLiquid* filler : fillers)
            EXPECT_TRUE(filler->bucketStack)
                << scene << ": " << filler->object().name() << " fills into a stack";
        const std::vector<platform::SceneObject*> pours = t.world().FindAllWithTag("PipePoint");
        EXPECT_EQ(pours.size(), fillers.size()) << scene;
        const std::vector<platform::SceneObject*> buckets = t.world().FindAllWithTag("Bucket");
        EXPECT_GE(buckets.size(), 3u) << scene << ": loose buckets";

        // Every bucket and every spot under a pour is on the walkable mesh and reachable.
        std::vector<glm::vec3> path;
        std::vector<platform::SceneObject*> sources = pours;
        sources.insert(sources.end(), buckets.begin(), buckets.end());
        for (const platform::SceneObject* source : sources) {
            glm::vec3 onMesh;
            glm::vec3 ground = source->position();
            ground.y = 0.0f;
            ASSERT_TRUE(t->navigation().NearestPoint(ground, 1.0f, &onMesh))
                << scene << ": " << source->name();
            EXPECT_LT(glm::length(glm::vec2(onMesh.x - ground.x, onMesh.z - ground.z)), 0.1f)
                << scene << ": " << source->name() << " stands off the walkable ground";
            EXPECT_TRUE(t->navigation().FindPath(player->object().position(), onMesh, path))
                << scene << ": " << source->name();
        }
    }
    EXPECT_EQ(mostFillers, 2u) << "the busiest job has two pipes";
}

TEST(Jobs, NoTwoJobsAreTheSameHouse) {
    using Layout = std::set<std::tuple<int, int, int>>;
    std::vector<std::pair<std::string, Layout>> layouts;
    for (int index : JobScenes()) {
        TestEngine t(testing_support::GameContentOptions());
        ASSERT_TRUE(t->scenes().LoadNow(index));
        Layout layout;
        for (game::PaintablePart* wall : Walls(t.world())) {
            const glm::vec3 p = wall->object().position() * 10.0f;
            layout.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                           static_cast<int>(std::lround(p.z))});
        }
        for (const auto& [other, otherLayout] : layouts)
            EXPECT_NE(layout, otherLayout) << t->content().SceneName(index) << " repeats " << other;
        layouts.emplace_back(t->content().SceneName(index), layout);
    }
}

// Beside each wall, where its paint line shows, the ground (or the roof below an upper storey) is
// a colour that every paint colour stands out against.
TEST(Jobs, EveryPaintColourStandsOutAgainstTheGroundBesideEveryWall) {
    constexpr float kPlainlyDifferent = 40.0f;
    constexpr float kBeside = 0.5f;  // out from the wall's middle, past its paint line
    for (int index : HouseScenes()) {
        TestEngine t(testing_support::GameContentOptions());
        ASSERT_TRUE(t->scenes().LoadNow(index));
        const std::string scene = t->content().SceneName(index);
        const auto* bank = t.world().FindFirst<game::PaintMaterialBank>();
        ASSERT_TRUE(bank) << scene;
        const std::vector<DrawnBox> scenery = DrawnScenery(t.world());
        for (game::PaintablePart* wall : Walls(t.world())) {
            const platform::SceneObject& object = wall->object();
            glm::vec3 outward = object.right();
            outward.y = 0.0f;
            const float bottom = object.GetComponent<platform::BoxCollider>()->WorldBounds().min.y;
            glm::vec3 beside = object.position() + glm::normalize(outward) * kBeside;
            beside.y = bottom + 0.3f;
            // The first surface below that point.
            const DrawnBox* ground = nullptr;
            float nearest = std::numeric_limits<float>::max();
            for (const DrawnBox& box : scenery) {
                float at = 0.0f;
                if (Enters(box, beside, glm::vec3(beside.x, -1.0f, beside.z), &at) && at < nearest) {
                    nearest = at;
                    ground = &box;
                }
            }
            ASSERT_TRUE(ground) << scene << ": nothing below " << object.name();
            const platform::Material* material = ground->renderer->sharedMaterial();
            ASSERT_TRUE(material) << scene;
            for (const auto& palette : bank->palettes) {
                const glm::vec4 paint = palette->paintedWallMaterial->color;
                EXPECT_GE(ColourDifference(paint, material->color), kPlainlyDifferent)
                    << scene << ": the paint of " << palette->assetName() << " on "
                    << ground->renderer->object().name() << " beside " << object.name();
            }
        }
    }
}

// On the reference phone screen (540 x 960) the painter at its start is large enough to read, its
// level label legible, seen from the front more than from above (so its body and face show, not
// only its cap), and it stands clear of the money counter above and the joystick below.
TEST(Jobs, ThePainterAndItsLabelReadOnAPhoneScreen) {
    constexpr float kPainterHeight = 2.0f;  // feet to the top of the cap
    constexpr float kLeastPainterPixels = 90.0f;
    constexpr float kLeastLabelPixels = 45.0f;  // the label's font size on screen
    constexpr float kSteepestDegrees = 50.0f;   // of the view down onto the painter's chest
    std::vector<int> scenes = HouseScenes();
    scenes.insert(scenes.begin(), kFirstJob - 2);  // the base
    for (int index : scenes) {
        TestEngine t(testing_support::GameContentOptions());
        ASSERT_EQ(t->screen().width, 540);
        ASSERT_EQ(t->screen().height, 960);
        ASSERT_TRUE(t->scenes().LoadNow(index));
        t.Frames(3);
        const std::string scene = t->content().SceneName(index);
        platform::SceneObject* player = t.world().FindWithTag("Player");
        const platform::Camera* camera = platform::Camera::Main(t.world());
        ASSERT_TRUE(player && camera) << scene;

        const glm::vec3 feet = camera->WorldToScreenPoint(player->position());
        const glm::vec3 top =
            camera->WorldToScreenPoint(player->position() + glm::vec3(0.0f, kPainterHeight, 0.0f));
        EXPECT_GE(top.y - feet.y, kLeastPainterPixels) << scene << ": the painter's height on screen";
        for (const glm::vec3& point : {feet, top}) {
            EXPECT_GT(point.x, 0.3f * 540.0f) << scene;
            EXPECT_LT(point.x, 0.7f * 540.0f) << scene;
            EXPECT_GT(point.y, 0.3f * 960.0f) << scene << ": above the joystick";
            EXPECT_LT(point.y, 0.7f * 960.0f) << scene << ": below the money counter";
        }

        const auto* levels = player->GetComponent<game::Player>();
        ASSERT_TRUE(levels && levels->playerLevelCanvas) << scene;
        const auto* canvas = levels->playerLevelCanvas->object().GetComponent<platform::Canvas>();
        const platform::Text* text = nullptr;
        for (const platform::SceneObject* child : levels->playerLevelCanvas->object().children())
            text = text ? text : child->GetComponent<platform::Text>();
        ASSERT_TRUE(canvas && text) << scene;
        EXPECT_GE(text->fontSize * canvas->ScaleFactor(), kLeastLabelPixels)
            << scene << ": the \"Lvl\" label";

        const glm::vec3 view = player->position() + glm::vec3(0.0f, 1.0f, 0.0f) - camera->object().position();
        const float down = glm::degrees(std::asin(-view.y / glm::length(view)));
        EXPECT_LE(down, kSteepestDegrees) << scene << ": the camera looks down onto the painter";
    }
}

// Is the renderer faded out of the camera's way: its object or one above it is what the camera
// clears, and it leaves pixels out?
bool FadedForTheView(const game::OccluderFader* fader, const platform::MeshRenderer& renderer) {
    if (!fader || renderer.fade <= 0.0f)
        return false;
    for (const platform::SceneObject* at = &renderer.object(); at; at = at->parent()) {
        if (fader->IsClearing(*at))
            return true;
    }
    return false;
}

// Wherever the painter can stand to paint (reachable, room for its body, within a metre of a
// wall), the camera sees all of it: its legs, body, head and level label, across its width.
// Whatever scenery stands in one of those sight lines must be faded by the camera.
TEST(Jobs, TheCameraSeesThePainterWhereverItPaints) {
    constexpr float kStep = 0.25f;
    constexpr float kPaintingDistance = 1.0f;
    constexpr std::array kSightHeights{0.5f, 0.9f, 1.6f,
                                       2.45f};  // knees (flowers may hide the feet), body, head, label
    constexpr float kHalfWidth = 0.3f;
    constexpr float kBody = 0.4f;  // the painter's radius: closer to a wall or corner it cannot stand
    for (int index : HouseScenes()) {
        TestEngine t(testing_support::GameContentOptions());
        ASSERT_TRUE(t->scenes().LoadNow(index));
        t.Frame();
        const std::string scene = t->content().SceneName(index);
        platform::SceneObject* player = t.world().FindWithTag("Player");
        const auto* camera = t.world().FindFirst<game::FixedCamFollow>();
        ASSERT_TRUE(player && camera) << scene;
        const auto* fader =
            camera->object().GetComponent<game::OccluderFader>();  // may fade what is in the way
        platform::SceneObject& eye = camera->object();
        const glm::vec3 start = player->position();
        const glm::vec3 offset = camera->offset();
        platform::Navigation& navigation = t->navigation();
        ASSERT_TRUE(navigation.HasMesh()) << scene;

        std::vector<platform::Collider::Bounds> walls;
        glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (game::PaintablePart* wall : Walls(t.world())) {
            walls.push_back(wall->object().GetComponent<platform::BoxCollider>()->WorldBounds());
            low = glm::min(low, walls.back().min);
            high = glm::max(high, walls.back().max);
        }
        const std::vector<DrawnBox> scenery = DrawnScenery(t.world());
        const platform::LayerTable& layers = t->content().layers();
        const platform::LayerMask solid = platform::LayerMask::Of(
            {layers.IndexOf("Default"), layers.IndexOf("Block"), layers.IndexOf("Paintable")});
        std::vector<glm::vec3> path;
        int spots = 0;
        int hidden = 0;
        for (float x = low.x - kPaintingDistance; x <= high.x + kPaintingDistance; x += kStep) {
            for (float z = low.z - kPaintingDistance; z <= high.z + kPaintingDistance; z += kStep) {
                const glm::vec3 spot(x, start.y, z);
                const bool nearWall = std::any_of(walls.begin(), walls.end(), [&](const auto& b) {
                    const float dx = std::max({b.min.x - x, 0.0f, x - b.max.x});
                    const float dz = std::max({b.min.z - z, 0.0f, z - b.max.z});
                    return dx * dx + dz * dz <= kPaintingDistance * kPaintingDistance;
                });
                glm::vec3 onMesh;
                if (!nearWall || !navigation.NearestPoint(spot, 1.0f, &onMesh) ||
                    glm::length(glm::vec2(onMesh.x - x, onMesh.z - z)) > 0.1f ||
                    !navigation.FindPath(start, onMesh, path) ||
                    !t->physics()
                         .OverlapSphere(spot + glm::vec3(0.0f, kBody, 0.0f), kBody, solid, false)
                         .empty())
                    continue;
                ++spots;
                // The painter stands there with the camera framing it, for one frame.
                player->SetPosition(spot);
                eye.SetPosition(spot + offset);
                t.Frame();
                glm::vec3 side = eye.right();
                side.y = 0.0f;
                side = glm::normalize(side) * kHalfWidth;
                const platform::MeshRenderer* blocker = nullptr;
                for (float height : kSightHeights) {
                    for (const glm::vec3& across : {-side, glm::vec3(0.0f), side}) {
                        const glm::vec3 point = player->position() + glm::vec3(0.0f, height, 0.0f) + across;
                        for (const DrawnBox& box : scenery) {
                            float at = 0.0f;
                            if (!blocker && Enters(box, point, eye.position(), &at) &&
                                !FadedForTheView(fader, *box.renderer))
                                blocker = box.renderer;
                        }
                    }
                }
                if (blocker && ++hidden <= 5)
                    ADD_FAILURE() << scene << ": the painter at (" << x << ", " << z
                                  << ") is hidden from the camera by " << blocker->object().name();
            }
        }
        EXPECT_GT(spots, 40) << scene << ": the painter has places to paint from";
        EXPECT_EQ(hidden, 0) << scene << ": of " << spots << " places to paint from";
    }
}

}  // namespace
