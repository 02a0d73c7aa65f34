#pragma once
// A pipe's pour over open ground, built in code: the spout 3 units up pouring straight down
// (the column's up axis points down), a full length of 3, a splash object and, when asked, a
// bucket stack in front of it.

#include "game/supply/BucketStack.h"
#include "game/supply/DroppingFillerLiquid.h"
#include "game/supply/DroppingLiquid.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "tests/supply/SupplyTestSupport.h"

namespace supply_test {

constexpr float kSpoutHeight = 3.0f;

template <class Pour>
Pour& MakePour(testing_support::TestEngine& t, const glm::vec3& at = {0, 0, 0}, bool active = true) {
    platform::SceneObject& splash = t.world().CreateObject("Splash");
    splash.AddComponent<platform::ParticleSystem>();
    splash.SetActive(false);
    platform::SceneObject& column = t.world().CreateObject("Pour");
    column.SetActive(active);
    column.SetPosition(at + glm::vec3(0, kSpoutHeight, 0));
    column.SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
    column.SetLocalScale({1, kSpoutHeight, 1});
    platform::SceneObject& stream = t.world().CreateObject("Stream", &column);
    stream.SetLocalPosition({0, 0.5f, 0});
    stream.AddComponent<platform::MeshRenderer>()->mesh = "Cylinder";
    auto* pour = column.AddComponent<Pour>();
    const platform::LayerTable& layers = t->content().layers();
    pour->fillMask = platform::LayerMask::Of({0, layers.IndexOf("Bucket")});
    pour->hitParticle = &splash;
    return *pour;
}

inline game::DroppingFillerLiquid& MakeFiller(testing_support::TestEngine& t,
                                              game::BucketStack* stack = nullptr) {
    auto& filler = MakePour<game::DroppingFillerLiquid>(t);
    filler.bucketTemplate = LoadTemplate(t, "FillableBucket");
    filler.bucketStack = stack;
    return filler;
}

inline game::BucketStack& MakeStack(testing_support::TestEngine& t, int rows, int columns) {
    platform::SceneObject& object = t.world().CreateObject("Stack");
    auto* stack = object.AddComponent<game::BucketStack>();
    stack->rows = rows;
    stack->columns = columns;
    stack->goPositionPeriod = 1.0f;
    return *stack;
}

}  // namespace supply_test
