// Plane projections, ground-plane distances and random points around a centre.

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/services/VectorUtil.h"
#include "platform/core/Random.h"

namespace VectorUtil = game::VectorUtil;

namespace {

// Checks vector helpers that treat y as height: plane projections, ground distances and random
// points around a centre. The random tests seed the generator so that a run can be repeated, check
// a bound on every draw, and keep a flag for the spread that the bound alone would not show.
TEST(VectorUtil, ProjectionsDropOneAxis) {
    const glm::vec3 p{1, 2, 3};
    EXPECT_EQ(VectorUtil::OnlyXZ(p), glm::vec3(1, 0, 3));
    EXPECT_EQ(VectorUtil::OnlyXY(p), glm::vec3(1, 2, 0));
    EXPECT_EQ(VectorUtil::OnlyYZ(p), glm::vec3(0, 2, 3));
    EXPECT_EQ(VectorUtil::CombineXZAndY(p, {7, 8, 9}), glm::vec3(1, 8, 3));
}

TEST(VectorUtil, GroundDistancesIgnoreHeight) {
    // The ground offsets are 3 and 4, so the square is 9 + 16 = 25; the height difference of 12
    // does not count.
    EXPECT_FLOAT_EQ(VectorUtil::SquareDistanceXZ({1, 5, 1}, {4, -7, 5}), 25.0f);
    EXPECT_FLOAT_EQ(VectorUtil::DistanceXZ({1, 5, 1}, {4, -7, 5}), 5.0f);
    EXPECT_FLOAT_EQ(VectorUtil::DistanceXZ({2, 0, 2}, {2, 100, 2}), 0.0f);
}

// Many draws around a centre off the origin: where the points may and may not land.
TEST(VectorUtil, RandomPointsInsideStayInTheBallOrTheFlatDisc) {
    platform::Random::Seed(21);
    const glm::vec3 centre{3, -1, 2};
    // Without this flag, a version that always flattened its points would pass the distance
    // checks.
    bool heightVaried = false;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 flat = VectorUtil::GetRandomPointInCircle(centre, 2.0f, true);
        ASSERT_EQ(flat.y, centre.y);
        ASSERT_LE(VectorUtil::DistanceXZ(flat, centre), 2.0f + 1e-5f);
        const glm::vec3 ball = VectorUtil::GetRandomPointInCircle(centre, 2.0f, false);
        ASSERT_LE(glm::distance(ball, centre), 2.0f + 1e-5f);
        heightVaried = heightVaried || std::abs(ball.y - centre.y) > 0.5f;
    }
    EXPECT_TRUE(heightVaried);
}

TEST(VectorUtil, RandomPointsOnTheSphereLieOnItButFillTheDiscWhenFlattened) {
    platform::Random::Seed(22);
    const glm::vec3 centre{-4, 6, 1};
    bool insideTheRim = false;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 onSphere = VectorUtil::GetRandomPointOnCircle(centre, 3.0f, false);
        ASSERT_NEAR(glm::distance(onSphere, centre), 3.0f, 1e-4f);
        const glm::vec3 flat = VectorUtil::GetRandomPointOnCircle(centre, 3.0f, true);
        ASSERT_EQ(flat.y, centre.y);
        ASSERT_LE(VectorUtil::DistanceXZ(flat, centre), 3.0f + 1e-4f);
        // Flattening drops the height, so points near the poles land well inside the rim: one 2.4
        // above the centre ends up 1.8 away from it, not 3.
        insideTheRim = insideTheRim || VectorUtil::DistanceXZ(flat, centre) < 2.0f;
    }
    EXPECT_TRUE(insideTheRim);
}

}  // namespace
