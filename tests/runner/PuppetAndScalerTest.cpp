// The puppet that turns to its object's travel over the ground, and the camera aspect scaler
// on tall, reference and wide screens.

#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/camera/ChildPuppet.h"
#include "game/camera/PerspCamScaler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Math.h"
#include "tests/runner/RunnerTestSupport.h"

using game::ChildPuppet;
using game::PerspCamScaler;
using platform::SceneObject;
using runner_test::RunnerScene;

namespace {

class PuppetTest : public ::testing::Test {
protected:
    ChildPuppet& Make(float lerp = 0.9f) {
        SceneObject& mover = scene.t.world().CreateObject("Mover");
        mover.SetActive(false);
        model = &scene.t.world().CreateObject("Model", &mover);
        auto* puppet = mover.AddComponent<ChildPuppet>();
        puppet->puppet = model;
        puppet->rotationLerpCo = lerp;
        mover.SetActive(true);
        scene.Step();
        return *puppet;
    }
    // Degrees between the model's forward and a direction over the ground.
    float AngleTo(glm::vec3 direction) const {
        return glm::degrees(
            std::acos(std::clamp(glm::dot(model->forward(), glm::normalize(direction)), -1.0f, 1.0f)));
    }
    void Move(ChildPuppet& puppet, glm::vec3 by, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            puppet.object().SetPosition(puppet.object().position() + by);
            scene.Step();
        }
    }

    RunnerScene scene;
    SceneObject* model = nullptr;
};

TEST_F(PuppetTest, SmallStepsAndVerticalMotionNeverTurnThePuppet) {
    ChildPuppet& puppet = Make();
    Move(puppet, {0.003f, 0.0f, 0.0f}, 50);  // 0.003 per step is below the threshold, and never added up
    Move(puppet, {0.0f, 1.0f, 0.0f}, 5);     // falling or jumping
    EXPECT_NEAR(AngleTo({0, 0, 1}), 0.0f, 1e-3f);
    EXPECT_EQ(puppet.object().rotation(), glm::quat(1, 0, 0, 0)) << "the moving object keeps its rotation";
}

struct LerpCase {
    const char* name;
    float lerp;
    float angleAfterOneStep;  // of the 90 degrees to turn
};

class PuppetLerp : public PuppetTest, public ::testing::WithParamInterface<LerpCase> {};

TEST_P(PuppetLerp, EachStepClosesItsShareOfTheTurn) {
    ChildPuppet& puppet = Make(GetParam().lerp);
    Move(puppet, {0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(AngleTo({1, 0, 0}), GetParam().angleAfterOneStep, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Fractions, PuppetLerp,
                         ::testing::Values(LerpCase{"Default", 0.9f, 9.0f}, LerpCase{"AtOnce", 1.0f, 0.0f},
                                           LerpCase{"Half", 0.5f, 45.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PuppetTest, WhileInactiveThePuppetHoldsAndTheTravelCountsOnReactivation) {
    ChildPuppet& puppet = Make(1.0f);
    puppet.InactivatePuppet();
    Move(puppet, {-1.0f, 0.0f, 0.0f}, 3);
    EXPECT_NEAR(AngleTo({0, 0, 1}), 0.0f, 1e-3f);
    puppet.ActivatePuppet();
    // One small step right, but the travel since the last active step is mostly to the left.
    Move(puppet, {0.01f, 0.0f, 0.0f});
    EXPECT_NEAR(AngleTo({-1, 0, 0}), 0.0f, 1e-3f);
}

// Reference 540 x 960; shiftCo 10: the camera moves by -(r - 1) x 10 along its view.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    float factor;
};

class AspectScaler : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AspectScaler, TheCameraMovesAlongItsViewByTheClampedFactor) {
    const ScreenCase& c = GetParam();
    RunnerScene scene;
    scene.t->screen() = {c.width, c.height};
    SceneObject& camera = scene.t.world().CreateObject("Camera");
    camera.SetActive(false);
    camera.SetPosition({0, 10, -10});
    camera.SetRotation(platform::math::Euler(45.0f, 0.0f, 0.0f));
    camera.AddComponent<platform::Camera>();
    const glm::vec3 view = camera.forward();
    auto* scaler = camera.AddComponent<PerspCamScaler>();
    scaler->shiftCo = 10.0f;
    camera.SetActive(true);  // it acts on creation, before any first frame

    EXPECT_NEAR(PerspCamScaler::AspectFactor({c.width, c.height}, {540, 960}, 0.1f, 1.1f), c.factor, 1e-4f);
    const glm::vec3 moved = camera.position() - glm::vec3(0, 10, -10);
    EXPECT_NEAR(glm::dot(moved, view), -(c.factor - 1.0f) * 10.0f, 1e-4f);
    EXPECT_NEAR(glm::length(moved - view * glm::dot(moved, view)), 0.0f, 1e-4f) << "only along the view";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AspectScaler,
    ::testing::Values(ScreenCase{"Reference", 540, 960, 1.0f},
                      ScreenCase{"SameProportions", 1080, 1920, 1.0f},
                      ScreenCase{"TallPhoneClamped", 1080, 2400, 1.1f},
                      ScreenCase{"SlightlyTall", 540, 1000, (1000.0f / 540.0f) / (960.0f / 540.0f)},
                      ScreenCase{"WideDesktop", 1280, 720, (720.0f / 1280.0f) / (960.0f / 540.0f)},
                      ScreenCase{"VeryWideClamped", 4000, 500, 0.1f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AspectFactor, AWiderClampLetsATallPhoneSeeTheSameWidth) {
    // With maxRatio raised the factor is the aspect ratio itself, so a camera shiftCo from its
    // subject keeps the visible width there: distance x r over aspect / r.
    const float r = PerspCamScaler::AspectFactor({1080, 2400}, {540, 960}, 0.1f, 1.5f);
    EXPECT_NEAR(r, 1.25f, 1e-4f);
    EXPECT_EQ(PerspCamScaler::AspectFactor({0, 960}, {540, 960}, 0.1f, 1.5f), 1.0f) << "no screen, no change";
}

}  // namespace
