#pragma once
// The unlocks tests' yard (tests/unlocks/data/scenes/Yard.json): one purchase zone of each
// kind with what it unlocks, a chain of three hint markers and a pond.

#include <string>

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace unlocks_test {

inline testing_support::TestEngineOptions YardContent() {
    testing_support::TestEngineOptions options;
    options.content = UNLOCKS_TEST_DATA;
    return options;
}

// The yard loaded and its first frame run, with what its start played forgotten.
inline void LoadYard(testing_support::TestEngine& t) {
    ASSERT_TRUE(t->scenes().LoadNow(0));
    t.Frame();
    t->haptics().ClearPlayed();
}

inline platform::SceneObject& Find(testing_support::TestEngine& t, const std::string& path) {
    platform::SceneObject* object = t.world().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
}

// A kinematic ball that can be moved into triggers.
inline platform::SceneObject& MakeBall(testing_support::TestEngine& t, const glm::vec3& at,
                                       const std::string& name = "Ball") {
    platform::SceneObject& ball = t.world().CreateObject(name);
    ball.SetPosition(at);
    ball.AddComponent<platform::RigidBody>()->isKinematic = true;
    ball.AddComponent<platform::SphereCollider>()->radius = 0.3f;
    return ball;
}

}  // namespace unlocks_test
