// The camera's fading of what stands between it and the painter: the pieces in the way fade
// over the fade time, keeping their shared materials, and come back when the painter is clear; thin
// posts within the painter's width and trim beside a faded piece count, other layers and
// pieces aside do not; the follow camera's current target is the one kept in sight; a piece is
// judged again once it, what it carries or its trim changed.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/camera/FixedCamFollow.h"
#include "game/camera/OccluderFader.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/support/TestEngine.h"

using game::OccluderFader;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

constexpr int kBlock = 11;
constexpr float kFrame = 1.0f / 60.0f;

class OccluderFaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared_ = std::make_shared<platform::Material>();
        painter_ = &t.world().CreateObject("Painter");
        // The camera looks at the painter from 10 up and 10 back, along -z.
        camera_ = &t.world().CreateObject("Main Camera");
        camera_->SetPosition({0.0f, 10.0f, -10.0f});
        follow_ = camera_->AddComponent<game::FixedCamFollow>();
        follow_->target = painter_;
        fader_ = camera_->AddComponent<OccluderFader>();
        fader_->occluderMask = platform::LayerMask::Of({kBlock});
        fader_->fadeSeconds = 0.1f;
    }

    // A box drawn with the shared material, with a collider unless it is trim.
    SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                     SceneObject* parent = nullptr, bool collider = true, int layer = kBlock) {
        SceneObject& box = t.world().CreateObject(name);
        if (parent)
            box.SetParent(parent);
        box.SetPosition(position);
        box.SetLocalScale(size);
        box.SetLayer(layer);
        box.AddComponent<platform::MeshRenderer>()->SetSharedMaterial(shared_);
        if (collider)
            box.AddComponent<platform::BoxCollider>();
        return box;
    }

    static float Fade(const SceneObject& object) {
        return object.GetComponent<platform::MeshRenderer>()->fade;
    }
    bool Shared(const SceneObject& object) const {
        return object.GetComponent<platform::MeshRenderer>()->sharedMaterial() == shared_.get();
    }

    TestEngine t;
    platform::MaterialPtr shared_;
    SceneObject* painter_ = nullptr;
    SceneObject* camera_ = nullptr;
    game::FixedCamFollow* follow_ = nullptr;
    OccluderFader* fader_ = nullptr;
};

TEST_F(OccluderFaderTest, AWallInTheWayFadesOverTheFadeTimeAndComesBackWhenThePainterIsClear) {
    SceneObject& wall = Box("Wall", {0.0f, 1.1f, -1.0f}, {6.0f, 2.2f, 0.3f});
    Box("Base", {0.0f, 1.1f, -1.0f}, {1.0f, 1.0f, 1.0f}, &wall, false);
    SceneObject& aside = Box("Wall Aside", {12.0f, 1.1f, -1.0f}, {6.0f, 2.2f, 0.3f});
    SceneObject& character = Box("Worker", {0.0f, 1.0f, -3.0f}, {0.8f, 2.0f, 0.8f}, nullptr, true, 0);

    t.Frame(kFrame);
    EXPECT_TRUE(fader_->IsClearing(wall));
    EXPECT_NEAR(Fade(wall), fader_->fadeAmount / 6.0f, 1e-4f)
        << "a sixth of the way after a sixth of the time";
    t.Frames(10, kFrame);
    EXPECT_FLOAT_EQ(Fade(wall), fader_->fadeAmount);
    EXPECT_FLOAT_EQ(Fade(*wall.children().front()), fader_->fadeAmount)
        << "what the wall holds fades with it";
    EXPECT_TRUE(Shared(wall)) << "the wall fades without a copy of its material";
    EXPECT_EQ(Fade(aside), 0.0f);
    EXPECT_FALSE(fader_->IsClearing(aside));
    EXPECT_TRUE(Shared(aside));
    EXPECT_FALSE(fader_->IsClearing(character)) << "another layer";

    // In front of the wall now: it comes back over the fade time and is let go.
    painter_->SetPosition({0.0f, 0.0f, -5.0f});
    camera_->SetPosition({0.0f, 10.0f, -15.0f});
    t.Frame(kFrame);
    EXPECT_FALSE(fader_->IsClearing(wall));
    EXPECT_GT(Fade(wall), 0.0f);
    t.Frames(10, kFrame);
    EXPECT_EQ(Fade(wall), 0.0f);
    EXPECT_EQ(fader_->fadedCount(), 0u);
}

// Posts beside the line from the painter's middle: within its width they hide a part of it.
TEST_F(OccluderFaderTest, APostWithinThePaintersWidthFadesOneFurtherAsideDoesNot) {
    SceneObject& near = Box("Near Post", {0.3f, 1.1f, -1.0f}, {0.1f, 2.2f, 0.1f});
    SceneObject& far = Box("Far Post", {0.8f, 1.1f, -1.0f}, {0.1f, 2.2f, 0.1f});
    t.Frame(kFrame);
    EXPECT_TRUE(fader_->IsClearing(near));
    EXPECT_FALSE(fader_->IsClearing(far));
}

// A roof rim without a collider beside a faded wall fades when it too is in the way; one on the
// far side of the house stays.
TEST_F(OccluderFaderTest, TrimBesideAFadedPieceFadesWhereItIsInTheWay) {
    SceneObject& house = t.world().CreateObject("House");
    Box("Wall", {0.0f, 1.1f, -1.0f}, {6.0f, 2.2f, 0.3f}, &house);
    SceneObject& rim = Box("Rim", {0.0f, 2.3f, -1.6f}, {6.0f, 0.06f, 0.8f}, &house, false, 0);
    SceneObject& farRim = Box("Far Rim", {0.0f, 2.3f, 8.0f}, {6.0f, 0.06f, 0.8f}, &house, false, 0);
    SceneObject& lone = Box("Lone Rim", {0.0f, 2.3f, -1.6f}, {6.0f, 0.06f, 0.8f}, nullptr, false, 0);
    t.Frame(kFrame);
    EXPECT_TRUE(fader_->IsClearing(rim));
    EXPECT_FALSE(fader_->IsClearing(farRim));
    EXPECT_FALSE(fader_->IsClearing(lone)) << "trim of nothing that fades";
}

// Each piece starts clear of the view and is seen for a few frames; then a change brings it, or
// what it carries, or trim beside a faded wall, into the way.
TEST_F(OccluderFaderTest, APieceIsJudgedAgainOnceItWhatItCarriesOrItsTrimChanges) {
    const glm::vec3 inTheWay{0.0f, 1.1f, -1.0f};
    const glm::vec3 wallSize{6.0f, 2.2f, 0.3f};
    const glm::vec3 aside{4.0f, 1.1f, -1.0f};  // near, but clear of the view
    struct Case {
        const char* name;
        // Builds the pieces; returns the one that is in the way after `change`.
        std::function<SceneObject&(std::function<void()>& change)> build;
    };
    const Case cases[] = {
        {"the piece moved",
         [&](std::function<void()>& change) -> SceneObject& {
             SceneObject& wall = Box("Wall", aside, wallSize);
             change = [&wall, inTheWay] { wall.SetPosition(inTheWay); };
             return wall;
         }},
        {"its parent moved",
         [&](std::function<void()>& change) -> SceneObject& {
             SceneObject& house = t.world().CreateObject("House");
             house.SetPosition({4.0f, 0.0f, 0.0f});
             SceneObject& wall = Box("Wall", aside, wallSize, &house);
             change = [&house] { house.SetPosition({0.0f, 0.0f, 0.0f}); };
             return wall;
         }},
        {"a drawn part of it moved into the way",
         [&](std::function<void()>& change) -> SceneObject& {
             SceneObject& post = Box("Post", {3.0f, 1.1f, -1.0f}, {0.1f, 2.2f, 0.1f});
             SceneObject& sign = Box("Sign", {5.0f, 1.1f, -1.0f}, {2.0f, 1.0f, 0.1f}, &post, false);
             change = [&sign] { sign.SetPosition({0.0f, 1.1f, -1.0f}); };
             return post;
         }},
        {"a part in the way began to draw",
         [&](std::function<void()>& change) -> SceneObject& {
             SceneObject& post = Box("Post", {3.0f, 1.1f, -1.0f}, {0.1f, 2.2f, 0.1f});
             SceneObject& sign = t.world().CreateObject("Sign", &post);
             sign.SetPosition({0.0f, 1.1f, -1.0f});
             sign.SetLocalScale({20.0f, 0.5f, 1.0f});
             change = [this, &sign] {
                 sign.AddComponent<platform::MeshRenderer>()->SetSharedMaterial(shared_);
             };
             return post;
         }},
        {"trim beside a faded wall moved into the way",
         [&](std::function<void()>& change) -> SceneObject& {
             SceneObject& house = t.world().CreateObject("House");
             Box("Wall", inTheWay, wallSize, &house);
             SceneObject& rim = Box("Rim", {0.0f, 2.3f, 8.0f}, {6.0f, 0.06f, 0.8f}, &house, false, 0);
             change = [&rim] { rim.SetPosition({0.0f, 2.3f, -1.6f}); };
             return rim;
         }},
        {"trim beside a faded wall was switched on",
         [&](std::function<void()>& change) -> SceneObject& {
             SceneObject& house = t.world().CreateObject("House");
             Box("Wall", inTheWay, wallSize, &house);
             SceneObject& rim = Box("Rim", {0.0f, 2.3f, -1.6f}, {6.0f, 0.06f, 0.8f}, &house, false, 0);
             rim.SetActive(false);
             change = [&rim] { rim.SetActive(true); };
             return rim;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::function<void()> change;
        SceneObject& piece = c.build(change);
        t.Frames(3, kFrame);
        EXPECT_FALSE(fader_->IsClearing(piece));
        change();
        t.Frame(kFrame);
        EXPECT_TRUE(fader_->IsClearing(piece));
        // Clear the stage for the next case.
        t.world().Destroy(piece.root());
        t.Frames(12, kFrame);
        ASSERT_EQ(fader_->fadedCount(), 0u);
    }
}

TEST_F(OccluderFaderTest, KeepsTheFollowCamerasCurrentTargetInSightAndLetsGoOfWhatIsDestroyed) {
    SceneObject& wall = Box("Wall", {0.0f, 1.1f, -1.0f}, {6.0f, 2.2f, 0.3f});
    SceneObject& station = t.world().CreateObject("Station");
    station.SetPosition({0.0f, 0.0f, -5.0f});
    t.Frame(kFrame);
    EXPECT_TRUE(fader_->IsClearing(wall));
    // The follow camera zooms onto a station in front of the wall: nothing is in the way.
    follow_->target = &station;
    t.Frame(kFrame);
    EXPECT_FALSE(fader_->IsClearing(wall));

    follow_->target = painter_;
    t.Frame(kFrame);
    ASSERT_TRUE(fader_->IsClearing(wall));
    t.world().Destroy(&wall);
    t.Frames(2, kFrame);
    EXPECT_EQ(fader_->fadedCount(), 0u);

    // Switched off, it puts back what it faded.
    SceneObject& other = Box("Other Wall", {0.0f, 1.1f, -1.0f}, {6.0f, 2.2f, 0.3f});
    t.Frames(10, kFrame);
    ASSERT_GT(Fade(other), 0.0f);
    fader_->SetEnabled(false);
    EXPECT_EQ(Fade(other), 0.0f);
}

}  // namespace
