// The decorative pour: it pours its own rate of paint into a painter under it whatever the
// tank's size, and with nothing under it the splash comes on at the ground only once the column
// is fully open.

#include <optional>

#include <gtest/gtest.h>

#include "tests/supply/PourTestSupport.h"

using game::DroppingLiquid;
using supply_test::kStep;
using testing_support::TestEngine;

namespace {

TEST(DecorativePour, APainterUnderItGainsItsRatePerSecondWhateverTheTank) {
    for (const float capacity : {10.0f, 100.0f}) {
        SCOPED_TRACE(capacity);
        TestEngine t(supply_test::SupplyContent());
        supply_test::MakeGround(t);
        DroppingLiquid& pour = supply_test::MakePour<DroppingLiquid>(t);
        pour.fillSpeed = 1.5f;
        t.RunFor(2.0f, kStep);
        game::Painter& painter = supply_test::MakePainter(t, "Player", {0, 0.05f, 0}, capacity);
        t.Frame(kStep);
        const float before = painter.remainigPaintInTank;
        t.RunFor(2.0f, kStep);
        EXPECT_NEAR(painter.remainigPaintInTank - before, 3.0f, 1.5f * kStep * 1.5f);
        EXPECT_TRUE(pour.hitParticle->activeSelf());
        EXPECT_NEAR(pour.hitParticle->position().y, 1.85f, 0.05f);
    }
}

TEST(DecorativePour, WithNothingUnderItTheSplashComesOnAtTheGroundOnceFullyOpen) {
    TestEngine t(supply_test::SupplyContent());
    supply_test::MakeGround(t);
    DroppingLiquid& pour = supply_test::MakePour<DroppingLiquid>(t, {2, 0, 1});
    std::optional<double> splashAt;
    std::optional<double> openAt;
    while (t->time().Now() < 3.0) {
        t.Frame(kStep);
        if (!splashAt && pour.hitParticle->activeSelf())
            splashAt = t->time().Now();
        if (!openAt && pour.object().localScale().y >= 3.0f)
            openAt = t->time().Now();
    }
    ASSERT_TRUE(splashAt) << pour.object().localScale().y;
    ASSERT_TRUE(openAt) << pour.object().localScale().y;
    EXPECT_DOUBLE_EQ(*splashAt, *openAt);
    EXPECT_NEAR(*openAt, 1.5, 0.05);
    EXPECT_NEAR(glm::distance(pour.hitParticle->position(), glm::vec3(2, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(pour.groundPos(), glm::vec3(2, 0, 1)), 0.0f, 1e-4f);
}

}  // namespace
