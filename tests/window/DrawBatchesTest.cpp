// Grouping a frame's draws into few instanced calls.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/DrawBatches.h"
#include "platform/gfx/MeshData.h"

namespace {

using platform::gfx::Batch;
using platform::gfx::ClipMode;
using platform::gfx::DrawBatches;
using platform::gfx::DrawItem;
using platform::gfx::ShaderKind;

DrawItem Item(int mesh, ShaderKind shader, int texture = 0, bool castShadows = true, float distance = 1.0f,
              float marker = 0.0f) {
    DrawItem item;
    item.mesh = mesh;
    item.shader = shader;
    item.texture = texture;
    item.castShadows = castShadows;
    item.cameraDistance = distance;
    // The colour and floats travel with the instance, so they never split a batch.
    item.instance = platform::gfx::MakeInstance(glm::mat4(1.0f), glm::vec4(marker, 1.0f - marker, 0.5f, 1.0f),
                                                glm::vec4(marker, 0.0f, 0.0f, 0.0f));
    return item;
}

TEST(DrawBatches, SameMeshAndMaterialStateIsOneInstancedBatchWhateverTheColours) {
    DrawBatches batches;
    std::vector<DrawItem> items;
    for (int i = 0; i < 50; ++i)
        items.push_back(Item(0, ShaderKind::Lit, 0, true, 1.0f, static_cast<float>(i) / 50.0f));
    batches.Build(items);
    ASSERT_EQ(batches.batches().size(), 1u);
    EXPECT_EQ(batches.batches()[0].count, 50u);
    ASSERT_EQ(batches.instances().size(), 50u);
    // In the scene's order, each with its own colour.
    for (std::size_t i = 0; i < 50; ++i)
        EXPECT_FLOAT_EQ(batches.instances()[i].params.x, static_cast<float>(i) / 50.0f);
}

TEST(DrawBatches, EachDifferenceInStateStartsItsOwnBatch) {
    const std::vector<DrawItem> items = {
        Item(0, ShaderKind::Lit),    Item(1, ShaderKind::Lit),           Item(0, ShaderKind::Lit, 2),
        Item(0, ShaderKind::Liquid), Item(0, ShaderKind::Lit, 0, false), Item(0, ShaderKind::Lit),
        Item(1, ShaderKind::Lit),
    };
    DrawBatches batches;
    batches.Build(items);
    ASSERT_EQ(batches.batches().size(), 5u);
    std::size_t total = 0;
    for (const Batch& batch : batches.batches()) {
        EXPECT_EQ(batch.first, total);
        total += batch.count;
    }
    EXPECT_EQ(total, items.size());
}

TEST(DrawBatches, TransparentOnesComeLastFarToNear) {
    const std::vector<DrawItem> items = {
        Item(0, ShaderKind::Transparent, 0, true, 2.0f, 0.2f), Item(0, ShaderKind::Lit),
        Item(0, ShaderKind::Transparent, 0, true, 9.0f, 0.9f), Item(1, ShaderKind::Unlit),
        Item(0, ShaderKind::Transparent, 0, true, 5.0f, 0.5f),
    };
    DrawBatches batches;
    batches.Build(items);
    const std::vector<Batch>& list = batches.batches();
    ASSERT_GE(list.size(), 3u);
    EXPECT_FALSE(platform::gfx::IsTransparent(list[0].shader));
    EXPECT_FALSE(platform::gfx::IsTransparent(list[1].shader));
    std::vector<float> order;
    for (std::size_t i = list[2].first; i < batches.instances().size(); ++i)
        order.push_back(batches.instances()[i].params.x);
    EXPECT_EQ(order, (std::vector<float>{0.9f, 0.5f, 0.2f}));
}

TEST(DrawBatches, NonCastersComeAfterTheCastersAndTheLargestOfThemLast) {
    // The ground first in the scene, as scenes list it; a small mark on it; a wall.
    DrawItem ground = Item(0, ShaderKind::Lit, 0, false, 1.0f, 0.1f);
    ground.instance.model = glm::scale(glm::mat4(1.0f), glm::vec3(70.0f, 1.0f, 70.0f));
    DrawItem mark = Item(1, ShaderKind::Lit, 0, false, 1.0f, 0.2f);
    mark.instance.model = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 0.1f, 2.0f));
    const std::vector<DrawItem> items = {ground, mark, Item(0, ShaderKind::Lit, 0, true, 1.0f, 0.3f),
                                         Item(0, ShaderKind::Transparent, 0, false, 1.0f, 0.4f)};
    DrawBatches batches;
    batches.Build(items);
    std::vector<float> order;
    for (const auto& instance : batches.instances())
        order.push_back(instance.params.x);
    EXPECT_EQ(order, (std::vector<float>{0.3f, 0.2f, 0.1f, 0.4f}));
}

TEST(DrawBatches, ShadowPassDrawsEveryCasterOfAMeshAndClipInOneCall) {
    const std::vector<DrawItem> items = {
        Item(0, ShaderKind::Lit),
        Item(0, ShaderKind::Unlit),
        Item(0, ShaderKind::Lit, 3),
        Item(0, ShaderKind::Lit, 0, false),
        Item(0, ShaderKind::Liquid),
        Item(0, ShaderKind::Transparent),
        Item(2, ShaderKind::WallPaint),
        Item(2, ShaderKind::WallPaint, 1),
        // A long wall, drawn in a finer grid, casts as any cube does.
        Item(platform::gfx::MeshId(0, {4, 1, 1}), ShaderKind::Lit),
    };
    DrawBatches batches;
    batches.Build(items);
    const auto& draws = batches.shadowDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].mesh, 0);
    EXPECT_EQ(draws[0].clip, ClipMode::None);
    EXPECT_EQ(draws[0].count,
              4u);  // Lit, Unlit, textured Lit, the long wall; not the non-caster or the transparent one
    EXPECT_EQ(draws[1].clip, ClipMode::BelowFill);
    EXPECT_EQ(draws[1].count, 1u);
    EXPECT_EQ(draws[2].clip, ClipMode::Band);
    EXPECT_EQ(draws[2].count, 2u);
}

// Only a batch with a faded instance pays for the fading pattern; the shadow pass, which ignores
// fading, still draws them together.
TEST(DrawBatches, FadedInstancesAreBatchedApartButCastWithTheRest) {
    std::vector<DrawItem> items;
    for (float fade : {0.0f, 0.5f, 0.0f, 1.0f, 0.0f}) {
        items.push_back(Item(0, ShaderKind::Lit));
        items.back().instance.params.w = fade;
    }
    DrawBatches batches;
    batches.Build(items);
    ASSERT_EQ(batches.batches().size(), 2u);
    const Batch& plain = batches.batches()[0];
    const Batch& faded = batches.batches()[1];
    EXPECT_FALSE(plain.faded);
    EXPECT_EQ(plain.count, 3u);
    EXPECT_TRUE(faded.faded);
    EXPECT_EQ(faded.count, 2u);
    for (std::uint32_t i = 0; i < faded.count; ++i)
        EXPECT_GT(batches.instances()[faded.first + i].params.w, 0.0f);
    ASSERT_EQ(batches.shadowDraws().size(), 1u);
    EXPECT_EQ(batches.shadowDraws()[0].count, 5u);
}

TEST(DrawBatches, WhatNeitherPassShowsIsLeftOutAndWhatOnlyTheSunSeesOnlyCasts) {
    // The camera shows -5 to 5 on every axis, the sun -20 to 20.
    const platform::gfx::PassViews views{glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, -5.0f, 5.0f),
                                         glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, -20.0f, 20.0f)};
    auto at = [](DrawItem item, float x, float scale = 1.0f) {
        item.instance.model =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 0.0f)), glm::vec3(scale));
        return item;
    };
    const std::vector<DrawItem> items = {
        at(Item(0, ShaderKind::Lit), 0.0f),
        at(Item(0, ShaderKind::Lit), 10.0f),  // only the sun sees it: it casts and is not drawn
        at(Item(0, ShaderKind::Lit), 30.0f),  // seen by neither
        at(Item(0, ShaderKind::Lit, 0, false), 10.0f),
        at(Item(0, ShaderKind::Transparent), 10.0f),
        at(Item(0, ShaderKind::Lit), 5.6f),          // its corner reaches into the view
        at(Item(4, ShaderKind::Lit), 30.0f, 60.0f),  // large enough to reach it
    };
    DrawBatches batches;
    batches.Build(items, &views);
    std::vector<float> drawn, castOnly;
    for (const Batch& batch : batches.batches()) {
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i)
            (batch.seen ? drawn : castOnly).push_back(batches.instances()[i].model[3].x);
    }
    EXPECT_EQ(drawn, (std::vector<float>{0.0f, 5.6f, 30.0f}));
    EXPECT_EQ(castOnly, (std::vector<float>{10.0f}));
    // The cube the camera misses still joins its mesh's one shadow call.
    ASSERT_FALSE(batches.shadowDraws().empty());
    EXPECT_EQ(batches.shadowDraws()[0].mesh, 0);
    EXPECT_EQ(batches.shadowDraws()[0].count, 3u);

    batches.Build(items);  // without views, everything is drawn
    EXPECT_EQ(batches.instances().size(), items.size());
}

TEST(DrawBatches, NormalsStayPerpendicularUnderUnevenScale) {
    const glm::mat4 model =
        glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0)), glm::vec3(4, 1, 0.5f));
    const platform::gfx::InstanceData instance =
        platform::gfx::MakeInstance(model, glm::vec4(1.0f), glm::vec4(0.0f));
    const glm::vec3 normal = glm::normalize(glm::vec3(1, 1, 1));
    const glm::vec3 tangent = glm::vec3(1, -1, 0);  // lies in the surface: dot(normal, tangent) == 0
    glm::vec3 turned;
    for (int row = 0; row < 3; ++row)
        turned[row] = glm::dot(glm::vec3(instance.normalMatrix[row]), normal);
    EXPECT_NEAR(glm::dot(turned, glm::vec3(model * glm::vec4(tangent, 0.0f))), 0.0f, 1e-5f);
}

}  // namespace
