#pragma once
// Shared set-up of the paint supply tests: the small content folder with the bucket and effect
// templates, painters with a body and a capsule, and a paint bank with one palette per colour.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/painting/PaintMaterialBank.h"
#include "game/painting/Painter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/painting/PaintingTestSupport.h"
#include "tests/support/TestEngine.h"

namespace supply_test {

using painting_test::kStep;

inline testing_support::TestEngineOptions SupplyContent() {
    testing_support::TestEngineOptions options;
    options.content = SUPPLY_TEST_DATA;
    return options;
}

using testing_support::LoadTemplate;

// A painter standing at `position` (its capsule from there up 1.8), floating, with an empty tank.
inline game::Painter& MakePainter(testing_support::TestEngine& t, const std::string& tag,
                                  const glm::vec3& position, float capacity = 10.0f) {
    platform::SceneObject& object = t.world().CreateObject(tag.empty() ? "Someone" : tag);
    if (!tag.empty())
        object.SetTag(tag);
    object.SetPosition(position);
    auto* body = object.AddComponent<platform::RigidBody>();
    body->useGravity = false;
    auto* capsule = object.AddComponent<platform::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0.0f, 0.9f, 0.0f};
    auto* painter = object.AddComponent<game::Painter>();
    painter->maxPaintInTank = capacity;
    painter->remainigPaintInTank = 0.0f;
    return *painter;
}

inline game::PaintMaterialBank& MakeBank(testing_support::TestEngine& t,
                                         const painting_test::Palettes& palettes) {
    auto* bank = t.world().CreateObject("Paint Materials").AddComponent<game::PaintMaterialBank>();
    bank->palettes = palettes.Refs();
    return *bank;
}

// The ground: a wide box whose top is at y = 0, on the "Ground" layer.
inline platform::SceneObject& MakeGround(testing_support::TestEngine& t) {
    platform::SceneObject& ground = t.world().CreateObject("Ground");
    ground.SetLayer(t->content().layers().IndexOf("Ground"));
    ground.SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<platform::BoxCollider>()->size = {40.0f, 1.0f, 40.0f};
    return ground;
}

}  // namespace supply_test
