// What the renderer reads out of a world each frame, without a window.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/gfx/MeshData.h"
#include "platform/gfx/SceneGather.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/TestEngine.h"

namespace {

using platform::gfx::DrawItem;
using platform::gfx::SceneGather;
using platform::gfx::ShaderKind;

// The eye position handed to the gather directly, so no camera object is needed in the world. The
// expected distances and the ribbon facing are worked out from this same point.
const glm::vec3 kCamera(0.0f, 5.0f, -10.0f);

// A new material at each call, so two calls never share one even with equal arguments. Tests about
// sharing must pass the same pointer to several meshes. The shader name is stored unchecked, which
// lets a test hand in an unknown one.
platform::MaterialPtr MakeMaterial(const std::string& shader, glm::vec4 color = glm::vec4(1.0f)) {
    auto material = std::make_shared<platform::Material>();
    material->shader = shader;
    material->color = color;
    return material;
}

// The tests pick items by index and count on them coming in the order the meshes were added, so
// adding a mesh in the middle of a test shifts the indices after it.
class Gather : public ::testing::Test {
protected:
    // Returns the renderer so that a test can go on to its object() or its switches in one
    // expression. An empty material list is allowed, and a null parent leaves the object without
    // one.
    platform::MeshRenderer& AddMesh(const std::string& name, const std::string& mesh,
                                    std::vector<platform::MaterialPtr> materials,
                                    platform::SceneObject* parent = nullptr) {
        platform::SceneObject& object = t.world().CreateObject(name, parent);
        auto* renderer = object.AddComponent<platform::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->SetSharedMaterials(std::move(materials));
        return *renderer;
    }
    // The result refers to the gather's own list, which the next Collect fills anew: finish
    // reading it before collecting again. The default step is one frame at 60 per second, and the
    // walking test moves its character to match.
    const std::vector<DrawItem>& Collect(float dt = 1.0f / 60.0f) {
        gather.Collect(t.world(), kCamera, dt);
        return gather.items();
    }

    testing_support::TestEngine t;
    // One gather serves all the frames of a test, because reporting a bad name once and animating
    // a walk both need something remembered between calls. Each test gets a fresh fixture, so
    // nothing carries over to the next.
    SceneGather gather;
};

TEST_F(Gather, EveryMaterialOfAVisibleMeshIsOneItem) {
    AddMesh("Painter", "Capsule",
            {MakeMaterial("Lit", {1, 0, 0, 1}), MakeMaterial("Transparent", {0, 0, 1, 0.5f})})
        .object()
        .SetPosition({1, 2, 3});
    AddMesh("Bare", "Sphere", {});  // no material: plain white Lit
    const std::vector<DrawItem>& items = Collect();
    // Two materials on the capsule give two items and the bare sphere gives one, 2 + 1 = 3.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].mesh, platform::gfx::PrimitiveIndex("Capsule"));
    EXPECT_EQ(items[0].shader, ShaderKind::Lit);
    EXPECT_EQ(items[0].instance.color, glm::vec4(1, 0, 0, 1));
    // Column 3 of the model matrix holds the translation, here the world position of the object.
    EXPECT_EQ(glm::vec3(items[0].instance.model[3]), glm::vec3(1, 2, 3));
    // From (1, 2, 3) to (0, 5, -10) this is the root of 1 + 9 + 169, about 13.38.
    EXPECT_NEAR(items[0].cameraDistance, glm::distance(glm::vec3(1, 2, 3), kCamera), 1e-4f);
    EXPECT_EQ(items[1].shader, ShaderKind::Transparent);
    EXPECT_EQ(items[2].shader, ShaderKind::Lit);
    EXPECT_EQ(items[2].instance.color, glm::vec4(1.0f));
}

// The grid follows the object's size in the world, its parents' scale included.
TEST_F(Gather, ALargeFlatMeshIsDrawnInAGridOfItsSize) {
    platform::SceneObject& site = t.world().CreateObject("Site");
    site.SetLocalScale({2, 1, 2});
    // Under the parent's scale of (2, 1, 2) this is 70 x 1 x 6 in the world. Taking the local
    // scale alone would give 35 x 1 x 3.
    AddMesh("Ground", "Cube", {MakeMaterial("Lit")}, &site).object().SetLocalScale({35, 1, 3});
    AddMesh("Ball", "Sphere", {MakeMaterial("Lit")}, &site).object().SetLocalScale({35, 35, 35});
    const std::vector<DrawItem>& items = Collect();
    ASSERT_EQ(items.size(), 2u);
    // The mesh index of a gridded cube also carries its cell counts, so the shape and the cells
    // are each read back through a function instead of comparing the index itself.
    EXPECT_EQ(platform::gfx::MeshPrimitive(items[0].mesh), platform::gfx::PrimitiveIndex("Cube"));
    EXPECT_EQ(platform::gfx::MeshCells(items[0].mesh), glm::ivec3(16, 1, 2));
    // The ball is 70 across in depth and width too, but it is no flat-sided mesh and keeps its
    // plain index.
    EXPECT_EQ(items[1].mesh, platform::gfx::PrimitiveIndex("Sphere"));
}

TEST_F(Gather, HiddenThingsAreNotDrawn) {
    // Three separate switches: the object's, the component's and the renderer's own flag. Each is
    // tried alone, so a gather that ignored one of them would leave an item behind.
    AddMesh("Inactive", "Cube", {MakeMaterial("Lit")}).object().SetActive(false);
    AddMesh("Disabled", "Cube", {MakeMaterial("Lit")}).SetEnabled(false);
    AddMesh("Invisible", "Cube", {MakeMaterial("Lit")}).visible = false;
    platform::SceneObject& parent = t.world().CreateObject("Hidden parent");
    AddMesh("Child", "Cube", {MakeMaterial("Lit")}, &parent);
    // The child's own switch is never touched; it has to vanish because of its parent.
    parent.SetActive(false);
    EXPECT_TRUE(Collect().empty());
}

TEST_F(Gather, BadMeshAndShaderNamesAreReportedOnceAndFallBack) {
    // Capturing starts before the first Collect, since the warnings come just once and would
    // otherwise be missed.
    platform::LogCapture log;
    AddMesh("Cone thing", "Cone", {MakeMaterial("Lit")});
    AddMesh("Shiny", "Cube", {MakeMaterial("Standard")});
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<DrawItem>& items = Collect();
        // Two objects but one item: an unknown mesh name leaves nothing to draw, while an unknown
        // shader is drawn as Lit. The count staying at 1 over three frames also shows that the
        // list does not grow from call to call.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].shader, ShaderKind::Lit);
    }
    int meshWarnings = 0, shaderWarnings = 0;
    for (const platform::LogLine& line : log.Lines()) {
        // A match at position 0 means the line starts with this text. The comparison adds 1 or 0
        // to the count.
        meshWarnings +=
            line.text.find("[gfx] Cone thing: MeshRenderer.mesh 'Cone' is not a built-in mesh") == 0;
        shaderWarnings += line.text.find("[gfx] unknown shader 'Standard'") == 0;
    }
    EXPECT_EQ(meshWarnings, 1);
    EXPECT_EQ(shaderWarnings, 1);
}

TEST_F(Gather, ShaderFloatsOfARenderersOwnCopyTravelWithItsInstance) {
    platform::MaterialPtr shared = MakeMaterial("WallPaint");
    platform::MeshRenderer& painted = AddMesh("Wall 1", "Cube", {shared});
    AddMesh("Wall 2", "Cube", {shared});
    // material() gives this renderer a copy of its own, so these values do not reach the shared
    // material. Wall 2 still uses that one and must show the defaults.
    painted.material()->SetFloat("_MinY", -0.5f);
    painted.material()->SetFloat("_MaxY", 0.1f);
    painted.material()->SetFloat("_Fade", 0.6f);
    const std::vector<DrawItem>& items = Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].instance.params.y, -0.5f);
    EXPECT_EQ(items[0].instance.params.z, 0.1f);
    EXPECT_EQ(items[0].instance.params.w, 0.6f);
    // Without limits the band shows the whole wall, and without a fade all of it.
    EXPECT_LT(items[1].instance.params.y, -1e20f);
    EXPECT_GT(items[1].instance.params.z, 1e20f);
    EXPECT_EQ(items[1].instance.params.w, 0.0f);

    platform::MeshRenderer& tank = AddMesh("Tank", "Cylinder", {MakeMaterial("Liquid")});
    tank.material()->SetFloat("_FillAmount", 1.2f);
    // The tank was added last, so its item is at the back. The fill amount travels in x, beside
    // the two limits in y and z and the fade in w.
    EXPECT_EQ(Collect().back().instance.params.x, 1.2f);
}

// A renderer's own fade needs no copy: walls that share a material fade one at a time.
TEST_F(Gather, ARenderersFadeTravelsWithItsInstanceAndTheMaterialStaysShared) {
    platform::MaterialPtr shared = MakeMaterial("Lit");
    platform::MeshRenderer& faded = AddMesh("Wall 1", "Cube", {shared});
    AddMesh("Wall 2", "Cube", {shared});
    faded.fade = 0.4f;
    const std::vector<DrawItem>& items = Collect();
    ASSERT_EQ(items.size(), 2u);
    // The renderer's fade arrives in the same slot, w, as a material's "_Fade".
    EXPECT_EQ(items[0].instance.params.w, 0.4f);
    EXPECT_EQ(items[1].instance.params.w, 0.0f);
    // Comparing pointers shows that no copy was made on the way; equal contents would not prove
    // it.
    EXPECT_EQ(faded.sharedMaterial(), shared.get());
}

TEST_F(Gather, TexturesShareASlotByName) {
    auto brick = MakeMaterial("Lit");
    brick->texture = "Brick";
    auto brick2 = MakeMaterial("Unlit");
    brick2->texture = "Brick";
    auto wood = MakeMaterial("Lit");
    wood->texture = "Wood";
    AddMesh("A", "Cube", {brick});
    AddMesh("B", "Cube", {wood});
    AddMesh("C", "Cube", {brick2});
    AddMesh("D", "Cube", {MakeMaterial("Lit")});
    const std::vector<DrawItem>& items = Collect();
    ASSERT_EQ(items.size(), 4u);
    // The first and third materials differ in shader but name the same texture, so the slot
    // depends on the name alone.
    EXPECT_EQ(items[0].texture, items[2].texture);
    EXPECT_NE(items[0].texture, items[1].texture);
    EXPECT_EQ(items[3].texture, 0);
    // Slot 0 means no texture, so real slots start at 1 and a name sits one place lower in the
    // list: slot 2 is textureNames()[1].
    EXPECT_EQ(gather.textureNames()[static_cast<std::size_t>(items[1].texture) - 1], "Wood");
}

TEST_F(Gather, AWalkingCharacterIsDrawnPosedWithoutMovingIt) {
    platform::SceneObject& painter = t.world().CreateObject("Painter");
    painter.SetPosition({4, 0, 2});
    // A quarter turn about y brings the front from +z to +x, the direction walked below.
    painter.SetRotation(platform::math::Euler(0, 90, 0));
    auto* animator = painter.AddComponent<platform::Animator>();
    AddMesh("Body", "Capsule", {MakeMaterial("Lit")}, &painter).object().SetLocalPosition({0, 1, 0});
    AddMesh("Bystander", "Cube", {MakeMaterial("Lit")});

    // Compared exactly: a character at rest must get its plain transform, without even a small
    // offset from the pose.
    EXPECT_EQ(Collect()[0].instance.model, painter.FindChild("Body")->LocalToWorld());  // standing still

    // Walking along its front at the speed its animator gives.
    animator->SetFloat("speed", 3.0f);
    float highest = 0.0f;
    glm::vec3 at = painter.position();
    for (int frame = 0; frame < 40; ++frame) {
        // Speed 3 over 1/60 of a second is 0.05 a frame, so 40 frames take x from 4 to 6.
        at.x += 3.0f / 60.0f;
        painter.SetPosition(at);
        // Taken after the move and before Collect, so it serves both as the unposed height to
        // measure from and as proof that collecting left the object alone.
        const glm::mat4 standing = painter.FindChild("Body")->LocalToWorld();
        const std::vector<DrawItem>& items = Collect();
        // The lift changes through a stride and may be near zero in a given frame, so the largest
        // one is kept.
        highest = std::max(highest, items[0].instance.model[3].y - standing[3].y);
        EXPECT_EQ(items[1].instance.model, glm::mat4(1.0f));  // not part of the character
        // Drawn posed; the objects themselves stay where the game put them.
        EXPECT_EQ(painter.position(), at);
        EXPECT_EQ(painter.FindChild("Body")->LocalToWorld(), standing);
    }
    EXPECT_GT(highest, 0.03f);

    // The give bow tips the body towards the character's front (+x after the turn).
    animator->SetFloat("speed", 0.0f);
    animator->SetTrigger("give");
    t.Frames(20);
    // A point half a unit above the body's centre. Upright it would stay at x = 6, straight above
    // the painter, so any gain in x comes from the lean.
    const glm::vec3 top = glm::vec3(Collect()[0].instance.model * glm::vec4(0, 0.5f, 0, 1));
    EXPECT_GT(top.x, at.x + 0.2f);
}

TEST_F(Gather, ParticlesTakeTheMaterialTintAndLinesBecomeCameraFacingRibbons) {
    platform::SceneObject& spray = t.world().CreateObject("Spray");
    auto* particles = spray.AddComponent<platform::ParticleSystem>();
    particles->startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    particles->rateOverTime = 60.0f;
    particles->startLifetime = 5.0f;
    particles->SetSharedMaterial(MakeMaterial("Unlit", {1.0f, 0.5f, 0.0f, 1.0f}));
    // Particles are emitted while the engine runs its frames, so these must come before Collect.
    t.Frames(30);
    Collect();
    ASSERT_FALSE(gather.particles().empty());
    EXPECT_EQ(gather.particles().size(), particles->particles().size());
    // White times the tint is the tint itself, so the expected colour is exact.
    EXPECT_EQ(gather.particles()[0].color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));

    platform::SceneObject& hose = t.world().CreateObject("Hose");
    hose.SetPosition({0, 1, 0});
    auto* line = hose.AddComponent<platform::LineRenderer>();
    // Points are relative to the hose, which stands at y = 1: the first one lands at (0, 1, 0) in
    // the world.
    line->points = {{0, 0, 0}, {0, 0, 2}, {2, 0, 4}};
    line->width = 0.3f;
    Collect();
    const auto& ribbon = gather.ribbons();
    ASSERT_EQ(ribbon.size(), 12u);  // two segments of two triangles
    // Each point has its two edges a width apart, across the line and across the view.
    const glm::vec3 a = ribbon[0].position, b = ribbon[5].position;  // the two edges at the first point
    EXPECT_NEAR(glm::distance(a, b), 0.3f, 1e-4f);
    EXPECT_NEAR(glm::distance((a + b) * 0.5f, glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    // The first point belongs to one segment, running along +z, so no corner bends the direction
    // of its edges.
    EXPECT_NEAR(glm::dot(glm::normalize(b - a), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(b - a), glm::normalize(kCamera - glm::vec3(0, 1, 0))), 0.0f, 1e-4f);
}

}  // namespace
