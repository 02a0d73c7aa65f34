// Materials as content assets, held by renderers without owning them; a renderer's own copies
// change only that renderer.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using platform::Material;
using platform::MaterialPtr;
using platform::MeshRenderer;
using testing_support::TestEngine;

namespace {

// Checks who owns a material and who sees a change to it. Scenes loaded from the test content give
// renderers pointers to one asset, while other tests fill slots from code on bare objects. Shared
// accessors hand back the very object that was set, whereas own accessors first put a private copy
// in the slot, so pointers are compared before values. Tests that load a scene must build their
// engine with these options.
testing_support::TestEngineOptions RenderContent() {
    testing_support::TestEngineOptions options;
    options.content = RENDER_TEST_DATA;
    return options;
}

// Both lookups are dereferenced directly, so the scene must be loaded first and the path must name
// an object with a MeshRenderer.
MeshRenderer& RendererOf(TestEngine& t, const char* path) {
    return *t.world().FindByPath(path)->GetComponent<MeshRenderer>();
}

TEST(Material, ContentMaterialsAreSharedAndHeldWithoutOwningThem) {
    TestEngine t(RenderContent());
    ASSERT_TRUE(t->scenes().LoadNow(0));
    MeshRenderer& left = RendererOf(t, "Left");
    MeshRenderer& right = RendererOf(t, "Right");
    Material* asset = left.sharedMaterial();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(right.sharedMaterial(), asset);
    // A shared_ptr that points at an object but has a use count of 0 shares ownership with nobody,
    // so the slot cannot keep the asset alive.
    EXPECT_EQ(left.sharedMaterials().front().use_count(), 0) << "the content owns it";
    // This has to be an assertion, because the next line indexes slot 1. A slot without a material
    // keeps its place as null.
    ASSERT_EQ(right.sharedMaterials().size(), 2u);
    EXPECT_EQ(right.sharedMaterials()[1], nullptr);
    EXPECT_EQ(asset->shader, "WallPaint");
    EXPECT_FLOAT_EQ(asset->color.z, 0xE0 / 255.0f);
    EXPECT_FLOAT_EQ(asset->GetFloat("_MinY"), -5.0f);
    EXPECT_FLOAT_EQ(asset->GetFloat("_MaxY"), 5.0f);
    EXPECT_FALSE(asset->HasFloat("_FillAmount"));
    // A missing property also reads as 0, so HasFloat is the way to tell unset from set to zero.
    EXPECT_FLOAT_EQ(asset->GetFloat("_FillAmount"), 0.0f);

    // Changing the shared material changes every renderer that uses it.
    asset->SetFloat("_MaxY", 2.0f);
    EXPECT_FLOAT_EQ(right.sharedMaterial()->GetFloat("_MaxY"), 2.0f);

    // A renderer's own copy changes only that renderer, and is kept.
    Material* own = left.material();
    ASSERT_NE(own, asset);
    EXPECT_EQ(left.material(), own);
    // The count goes from 0 to 1 because the slot now holds an owning pointer to the copy.
    EXPECT_EQ(left.sharedMaterials().front().use_count(), 1);
    const unsigned versionBefore = own->version();
    own->SetFloat("_MaxY", -1.0f);
    EXPECT_GT(own->version(), versionBefore) << "the renderer sees the change";
    EXPECT_FLOAT_EQ(asset->GetFloat("_MaxY"), 2.0f);
    EXPECT_FLOAT_EQ(right.sharedMaterial()->GetFloat("_MaxY"), 2.0f);

    auto& line = *t.world().FindByPath("Trace")->GetComponent<platform::LineRenderer>();
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(line.width, 0.3f);
    auto& spray = *t.world().FindByPath("Spray")->GetComponent<platform::ParticleSystem>();
    EXPECT_EQ(spray.shape, platform::ParticleShape::Sphere);
    EXPECT_EQ(spray.sharedMaterial(), asset);
}

TEST(Material, ASlotSetSharedIsCopiedAgainOnTheNextOwnRead) {
    TestEngine t;
    auto* renderer = t.world().CreateObject("Wall").AddComponent<MeshRenderer>();
    const MaterialPtr first = std::make_shared<Material>();
    const MaterialPtr second = std::make_shared<Material>();
    const MaterialPtr mine = std::make_shared<Material>();
    renderer->SetSharedMaterials({first, second});
    // Reading the whole list copies every filled slot, not just the first.
    const std::vector<MaterialPtr>& copies = renderer->materials();
    EXPECT_NE(copies[0], first);
    EXPECT_NE(copies[1], second);

    // Replaces the first slot's copy with a shared material, so the next material() call has to
    // copy afresh instead of returning the old copy.
    renderer->SetSharedMaterial(first);
    EXPECT_EQ(renderer->sharedMaterial(), first.get());
    Material* copy = renderer->material();
    EXPECT_NE(copy, first.get());

    renderer->SetMaterial(mine);
    EXPECT_EQ(renderer->material(), mine.get()) << "a material set as its own is not copied";
    // Setting the first slot leaves the second in place.
    EXPECT_EQ(renderer->sharedMaterials().size(), 2u);

    // With no slots there is nothing to copy, so the own read gives null; setting a shared
    // material then creates the first slot.
    auto* empty = t.world().CreateObject("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(empty->material(), nullptr);
    empty->SetSharedMaterial(first);
    EXPECT_EQ(empty->sharedMaterials().size(), 1u);
}

TEST(Material, ACopyHasTheSameValuesAndNoTiesToItsSource) {
    Material source;
    source.shader = "Liquid";
    source.texture = "Drops";
    source.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    source.SetFloat("_FillAmount", 0.5f);
    const MaterialPtr copy = source.Copy();
    EXPECT_EQ(copy->shader, "Liquid");
    EXPECT_EQ(copy->texture, "Drops");
    EXPECT_EQ(copy->color, source.color);
    copy->SetFloat("_FillAmount", 0.9f);
    copy->SetFloat("_Other", 1.0f);
    EXPECT_FLOAT_EQ(source.GetFloat("_FillAmount"), 0.5f);
    // One entry here against two in the copy shows that adding a property does not reach the
    // source either.
    EXPECT_EQ(source.floats().size(), 1u);
    EXPECT_EQ(copy->floats().size(), 2u);
}

TEST(Material, AFloatPropertyThatIsNoNumberIsAContentErrorNamingFileAndField) {
    TestEngine t(RenderContent());
    // The capture must exist before the load, or the messages checked below would be missed.
    platform::LogCapture log;
    EXPECT_FALSE(t->scenes().LoadNow(1));
    EXPECT_TRUE(log.Contains("data/materials/Broken.json"));
    EXPECT_TRUE(log.Contains("floats"));
    EXPECT_TRUE(log.Contains("\"_MinY\""));
}

}  // namespace
