// The smooth path through anchors: it passes through every anchor, measures its own length,
// and finds points by distance so that equal distances are equal ground.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/path/BezierPath.h"
#include "tests/support/alloc/CountingAllocator.h"

namespace platform {
namespace {

float Gap(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

TEST(BezierPath, AStraightLineIsItsOwnLengthAndItsPointsLieOnIt) {
    const BezierPath path({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
    for (float d : {0.0f, 2.5f, 5.0f, 9.9f}) {
        const glm::vec3 p = path.PointAtDistance(d);
        EXPECT_NEAR(p.z, d, 1e-3f) << d;
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(path.DirectionAtDistance(d), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    }
}

TEST(BezierPath, PassesThroughEveryAnchorWithoutCorners) {
    const std::vector<glm::vec3> anchors{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 20}};
    const BezierPath path(anchors);
    ASSERT_EQ(path.SegmentCount(), 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_LT(Gap(path.SegmentPoint(s, 0.0f), anchors[s]), 1e-5f);
        EXPECT_LT(Gap(path.SegmentPoint(s, 1.0f), anchors[s + 1]), 1e-5f);
    }
    // Where two segments meet, the way on is the way in.
    for (int s = 0; s < 2; ++s) {
        const glm::vec3 in = glm::normalize(path.SegmentPoint(s, 1.0f) - path.SegmentPoint(s, 0.999f));
        const glm::vec3 out =
            glm::normalize(path.SegmentPoint(s + 1, 0.001f) - path.SegmentPoint(s + 1, 0.0f));
        EXPECT_GT(glm::dot(in, out), 0.999f) << "joint " << s;
    }
    // The curve is longer than the straight lines between the anchors would be at least.
    EXPECT_GT(path.Length(), 0.99f * (10.0f + 10.0f + std::sqrt(200.0f)));
}

TEST(BezierPath, EqualDistancesCoverEqualGroundOnShortAndLongSegments) {
    // A short first segment and a long second one: a parameter walk would rush the long one.
    const BezierPath path({{0, 0, 0}, {1, 0, 1}, {20, 0, 3}});
    // Ground measured along the curve in fine chords, so a bend is not cut short.
    auto ground = [&](float from, float to) {
        float sum = 0.0f;
        for (int k = 0; k < 16; ++k)
            sum += Gap(path.PointAtDistance(from + (to - from) * static_cast<float>(k) / 16.0f),
                       path.PointAtDistance(from + (to - from) * static_cast<float>(k + 1) / 16.0f));
        return sum;
    };
    const float step = path.Length() / 40.0f;
    for (int i = 0; i < 40; ++i) {
        const float at = step * static_cast<float>(i);
        EXPECT_NEAR(ground(at, at + step), step, step * 0.02f) << "step " << i;
    }
}

TEST(BezierPath, DistancesBeyondTheEndsStayAtTheEnds) {
    const BezierPath path({{1, 0, 1}, {5, 0, 1}, {5, 0, 6}});
    EXPECT_LT(Gap(path.PointAtDistance(-3.0f), {1, 0, 1}), 1e-5f);
    EXPECT_LT(Gap(path.PointAtDistance(path.Length() + 50.0f), {5, 0, 6}), 1e-4f);
    EXPECT_NEAR(glm::length(path.DirectionAtDistance(path.Length())), 1.0f, 1e-4f);
}

TEST(BezierPath, TooFewAnchorsMakeAPathThatSitsStill) {
    struct Case {
        std::vector<glm::vec3> anchors;
        glm::vec3 at;
    };
    for (const Case& c : {Case{{}, {0, 0, 0}}, Case{{{3, 1, 2}}, {3, 1, 2}}}) {
        const BezierPath path(c.anchors);
        EXPECT_EQ(path.Length(), 0.0f);
        EXPECT_EQ(path.PointAtDistance(4.0f), c.at);
        EXPECT_EQ(path.DirectionAtDistance(1.0f), glm::vec3(0, 0, 1));
    }
}

TEST(BezierPath, LookUpsAllocateNothing) {
    const BezierPath path({{0, 0, 0}, {4, 0, 2}, {8, 0, 0}, {12, 0, 5}});
    glm::vec3 sum(0.0f);
    const auto before = testing_support::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        sum += path.PointAtDistance(static_cast<float>(i) * 0.2f);
        sum += path.DirectionAtDistance(static_cast<float>(i) * 0.2f);
    }
    EXPECT_EQ(testing_support::AllocationCount(), before);
    EXPECT_TRUE(std::isfinite(sum.x));
}

}  // namespace
}  // namespace platform
