// Hint markers hand on along their chain once each, however they go; an object splashes the
// first time it enters water only.

#include <gtest/gtest.h>

#include "game/unlocks/HintBehaviour.h"
#include "game/unlocks/WaterInteract.h"
#include "tests/unlocks/UnlocksTestSupport.h"

using testing_support::TestEngine;
using unlocks_test::Find;
using unlocks_test::LoadYard;
using unlocks_test::MakeBall;
using unlocks_test::YardContent;

namespace {

struct Chain {
    explicit Chain(TestEngine& t)
        : a(t.world().FindByPath("Hint A")),
          b(t.world().FindByPath("Hint B")),
          c(t.world().FindByPath("Hint C")) {}
    platform::Handle<platform::SceneObject> a, b, c;
};

TEST(HintBehaviour, TouchingEachMarkerRemovesItAndShowsTheNext) {
    TestEngine t(YardContent());
    LoadYard(t);
    Chain chain(t);
    ASSERT_TRUE(chain.a && chain.b && chain.c);
    EXPECT_TRUE(chain.a->activeSelf());
    EXPECT_FALSE(chain.b->activeSelf());
    platform::SceneObject& ball = MakeBall(t, {0, 0.5f, -14});
    for (float x : {0.0f, 5.0f, 10.0f}) {
        ball.SetPosition({x, 0.5f, -14});
        t.Frames(3);
        ball.SetPosition({x, 0.5f, -10});  // onto the marker
        t.Frames(3);
    }
    EXPECT_FALSE(chain.a);
    EXPECT_FALSE(chain.b);
    EXPECT_FALSE(chain.c);  // the last one goes and shows nothing
}

TEST(HintBehaviour, TwoTouchesInOneStepPassOnOnce) {
    TestEngine t(YardContent());
    LoadYard(t);
    Chain chain(t);
    MakeBall(t, {0, 0.5f, -10}, "Left hand");
    MakeBall(t, {0.2f, 0.5f, -10}, "Right hand");
    t.Frames(2);
    EXPECT_FALSE(chain.a);
    ASSERT_TRUE(chain.b);
    EXPECT_TRUE(chain.b->activeSelf());
    EXPECT_TRUE(chain.c);
    EXPECT_FALSE(chain.c->activeSelf());  // B was not passed on as well
}

TEST(HintBehaviour, AMarkerRemovedAnotherWayStillShowsTheNext) {
    TestEngine t(YardContent());
    LoadYard(t);
    Chain chain(t);
    t.world().Destroy(chain.a.get());
    t.Frame();
    ASSERT_TRUE(chain.b);
    EXPECT_TRUE(chain.b->activeSelf());
    // A scene load takes the whole chain with it and activates nothing on the way out.
    ASSERT_TRUE(t->scenes().LoadNow(1));
    EXPECT_FALSE(chain.b);
    EXPECT_FALSE(chain.c);
}

TEST(WaterInteract, SplashesTheFirstTimeItEntersWaterOnly) {
    TestEngine t(YardContent());
    LoadYard(t);
    platform::SceneObject& barrel = MakeBall(t, {0, 0.5f, -30}, "Barrel");
    auto* wet = barrel.AddComponent<game::WaterInteract>();
    // A trigger that is not water does nothing.
    barrel.SetPosition({0, 0.5f, -10});
    t.Frames(3);
    EXPECT_FALSE(wet->used());
    for (int dip = 0; dip < 2; ++dip) {
        barrel.SetPosition({1, 0, -20});
        t.Frames(3);
        EXPECT_TRUE(wet->used());
        barrel.SetPosition({0, 0.5f, -30});
        t.Frames(3);
    }
}

}  // namespace
