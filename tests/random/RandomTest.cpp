#include "platform/core/Random.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace platform {
namespace {

constexpr int kDraws = 20000;

// A mix of every kind of draw, so a seed must replay all of them.
std::vector<float> DrawMixedSequence() {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(static_cast<float>(Random::Range(-100, 100)));
        values.push_back(Random::Range(-3.0f, 7.0f));
        values.push_back(Random::Value());
        const glm::vec3 inside = Random::InsideUnitSphere();
        const glm::vec3 on = Random::OnUnitSphere();
        values.insert(values.end(), {inside.x, inside.y, inside.z, on.x, on.y, on.z});
    }
    return values;
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    Random::Seed(1234);
    const std::vector<float> first = DrawMixedSequence();
    Random::Seed(1234);
    EXPECT_EQ(DrawMixedSequence(), first);
    Random::Seed(1235);
    EXPECT_NE(DrawMixedSequence(), first);
}

TEST(Random, IntegerDrawsCoverTheRangeAndNeverReachTheUpperBound) {
    Random::Seed(7);
    constexpr int kMin = -3;
    constexpr int kMax = 4;
    std::vector<int> counts(kMax - kMin, 0);
    for (int i = 0; i < kDraws; ++i) {
        const int r = Random::Range(kMin, kMax);
        ASSERT_GE(r, kMin);
        ASSERT_LT(r, kMax);
        ++counts[static_cast<std::size_t>(r - kMin)];
    }
    // Each value is expected kDraws / 7 ~ 2857 times; a third off would be a skewed draw.
    for (int count : counts) {
        EXPECT_GT(count, kDraws / 7 * 2 / 3);
        EXPECT_LT(count, kDraws / 7 * 4 / 3);
    }
}

TEST(Random, SingleValueRangeAlwaysGivesIt) {
    Random::Seed(7);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Random::Range(5, 6), 5);
}

TEST(Random, EmptyIntegerRangeGivesMin) {
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    const struct {
        int min;
        int max;
    } cases[] = {{5, 5}, {5, 2}, {-1, -8}, {kHigh, kLow}, {kHigh, kHigh}};
    for (const auto& c : cases)
        EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ", " << c.max;
}

TEST(Random, FullIntegerRangeStaysBelowItsBound) {
    Random::Seed(7);
    constexpr int kHigh = std::numeric_limits<int>::max();
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        const int r = Random::Range(std::numeric_limits<int>::min(), kHigh);
        ASSERT_NE(r, kHigh);
        sawNegative = sawNegative || r < 0;
        sawPositive = sawPositive || r > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatDrawsStayInsideAndSpreadAcrossTheRange) {
    Random::Seed(11);
    // Bounds that are not exact in binary, where min + (max - min) * v can overshoot.
    const struct {
        float min;
        float max;
    } cases[] = {{0.0f, 1.0f}, {-0.1f, 0.3f}, {2.0f, 3.0f}, {-1e6f, 1e-3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        float lowest = c.max;
        float highest = c.min;
        double sum = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const float r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LE(r, c.max);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
            sum += static_cast<double>(r);
        }
        const float span = c.max - c.min;
        EXPECT_LT(lowest, c.min + 0.01f * span);
        EXPECT_GT(highest, c.max - 0.01f * span);
        EXPECT_NEAR(sum / kDraws, (static_cast<double>(c.min) + c.max) / 2.0, 0.02 * span);
    }
}

// Both ends are reachable: a draw lands on either with odds 1 in 2^24 + 1, so this loops about
// 17 million times per end. These bounds are ones where min + (max - min) * 1 rounds past max.
TEST(Random, FloatRangeReachesBothBoundsExactlyAndNeverPassesThem) {
    Random::Seed(13);
    constexpr float kMin = -7.95331144f;
    constexpr float kMax = 0.668970108f;
    bool sawMin = false;
    bool sawMax = false;
    for (long i = 0; i < 300'000'000L && !(sawMin && sawMax); ++i) {
        const float r = Random::Range(kMin, kMax);
        if (r < kMin || r > kMax)
            FAIL() << "drew " << r << " on draw " << i;
        sawMin = sawMin || r == kMin;
        sawMax = sawMax || r == kMax;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(Random, EqualFloatBoundsGiveThatValue) {
    for (float v : {0.0f, -2.5f, 1e9f})
        EXPECT_EQ(Random::Range(v, v), v);
}

TEST(Random, ValueIsWithinTheUnitInterval) {
    Random::Seed(3);
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += static_cast<double>(v);
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, InsideUnitSphereFillsTheBallEvenly) {
    Random::Seed(5);
    int innerHalf = 0;
    int outerShell = 0;
    glm::dvec3 sum(0.0);
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = Random::InsideUnitSphere();
        const float length = glm::length(p);
        ASSERT_LE(length, 1.0f);
        if (length < 0.5f)
            ++innerHalf;
        if (length > 0.9f)
            ++outerShell;
        sum += glm::dvec3(p);
    }
    // Uniform in volume: P(r < 0.5) = 0.125 and P(r > 0.9) = 1 - 0.729 = 0.271. A draw that
    // picks the radius uniformly would put half the points in the inner half instead.
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.125, 0.02);
    EXPECT_NEAR(static_cast<double>(outerShell) / kDraws, 0.271, 0.02);
    EXPECT_LT(glm::length(sum / static_cast<double>(kDraws)), 0.03);
}

TEST(Random, OnUnitSphereIsUnitLengthAndEvenlySpread) {
    Random::Seed(9);
    glm::dvec3 sum(0.0);
    // On a sphere the height z is uniform on [-1, 1] (Archimedes), so four equal bins in z.
    int bins[4] = {0, 0, 0, 0};
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        sum += glm::dvec3(p);
        const int bin = std::min(3, static_cast<int>((p.z + 1.0f) * 2.0f));
        ++bins[bin];
    }
    EXPECT_LT(glm::length(sum / static_cast<double>(kDraws)), 0.03);
    for (int count : bins)
        EXPECT_NEAR(static_cast<double>(count) / kDraws, 0.25, 0.02);
}

}  // namespace
}  // namespace platform
