// The full-screen fade: the start alpha on the first frame, the end alpha exactly at the end,
// the colour's RGB kept, and the canvas on for a fade out and off after a fade in.

#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestEngine.h"

namespace platform {
namespace {

using testing_support::TestEngine;

// Binary fractions, so the frames add up exactly.
constexpr float kDt = 1.0f / 16.0f;

struct FadeScreenParts {
    SceneObject* canvas;
    Image* image;
};

FadeScreenParts MakeFadeScreen(TestEngine& t) {
    SceneObject& canvas = t.world().CreateObject("Fade");
    canvas.AddComponent<Canvas>();
    SceneObject& cover = t.world().CreateObject("Cover", &canvas);
    auto* image = cover.AddComponent<Image>();
    image->color = {0.1f, 0.2f, 0.3f, 0.5f};
    canvas.SetActive(false);
    return {&canvas, image};
}

TEST(ScreenFade, RunsFromTheStartAlphaToTheEndAlphaKeepingTheColour) {
    struct Case {
        float from;
        float to;
        bool canvasAfter;
    };
    for (const Case& c : {Case{0.0f, 1.0f, true}, Case{1.0f, 0.0f, false}}) {
        TestEngine t;
        auto [canvas, image] = MakeFadeScreen(t);
        bool done = false;
        FadeScreen(t->tweens(), *canvas, *image, {c.from, c.to, 0.5f}, [&] { done = true; });
        EXPECT_TRUE(canvas->activeSelf());
        EXPECT_EQ(image->color.w, c.from);  // shown this frame
        std::vector<float> alphas;
        for (int i = 0; i < 8; ++i) {
            t.Frame(kDt);
            alphas.push_back(image->color.w);
        }
        // Linear: 1/8 of the way per frame of 1/16 s over 0.5 s, the last frame exactly at the end.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(alphas[i], c.from + (c.to - c.from) * static_cast<float>(i + 1) / 8.0f, 1e-5f) << i;
        EXPECT_EQ(alphas.back(), c.to);
        EXPECT_TRUE(done);
        EXPECT_EQ(canvas->activeSelf(), c.canvasAfter);
        EXPECT_FLOAT_EQ(image->color.x, 0.1f);
        EXPECT_FLOAT_EQ(image->color.y, 0.2f);
        EXPECT_FLOAT_EQ(image->color.z, 0.3f);
    }
}

TEST(ScreenFade, FollowsScaledTime) {
    TestEngine t;
    auto [canvas, image] = MakeFadeScreen(t);
    t->time().SetTimeScale(0.5f);
    FadeScreen(t->tweens(), *canvas, *image, {0.0f, 1.0f, 0.5f});
    t.Frames(8, kDt);
    EXPECT_NEAR(image->color.w, 0.5f, 1e-5f);
    t.Frames(8, kDt);
    EXPECT_EQ(image->color.w, 1.0f);
}

}  // namespace
}  // namespace platform
