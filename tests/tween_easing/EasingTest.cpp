/*
 * Checks the easing curves as plain functions of progress, together with the conversion between
 * curves and their names. Most tests sample every curve, or every family of in, out and in-out
 * variants, and compare it with a rule that must hold for all of them, such as mirroring or
 * symmetry. A table of single points then pins down individual formulas that such general rules
 * would not tell apart. The tests share only constant tables and small helpers, so their order
 * does not matter.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Relies on the enum running from 0 to kEaseCount - 1 without gaps, so a new curve inside that
// range is picked up by the tests that use this list.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i < kEaseCount; ++i)
        all.push_back(static_cast<Ease>(i));
    return all;
}

// One curve family: its in, out and in-out variants.
struct Family {
    // Also the second half of the curve names: "Quad" must appear as "InQuad", "OutQuad" and
    // "InOutQuad".
    const char* name;
    Ease in;
    Ease out;
    Ease inOut;
    bool monotonic;  // only ever rises (no overshoot or bounce)
};

const Family kFamilies[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false},
};

// Steps of 0.001. Loops that run from 0 up to and including this number visit 1001 points, both
// ends among them.
constexpr int kSamples = 1000;

// Divides whole numbers instead of adding up a step, so errors do not build up and the last sample
// is exactly 1.
float Sample(int i) {
    return static_cast<float>(i) / static_cast<float>(kSamples);
}

TEST(Easing, EveryCurveHitsItsEndsExactly) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        // No tolerance: a tween has to begin and finish on exact values.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    }
}

// The ends are pinned, so also check each formula actually approaches them: a curve with a wrong
// term would jump at t = 0 or t = 1 instead. (Expo's own gap is 2^-10; circ is steep, hence the tiny step.)
TEST(Easing, EveryCurveIsContinuousAtItsEnds) {
    constexpr float kNear = 1e-6f;
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        // The tolerance has to let the steepest curve pass: a circle arc at 1e-6 from its steep
        // end is still about sqrt(2e-6) = 0.0014 away.
        EXPECT_NEAR(Evaluate(ease, kNear), 0.0f, 2e-3f);
        EXPECT_NEAR(Evaluate(ease, 1.0f - kNear), 1.0f, 2e-3f);
    }
}

TEST(Easing, ProgressOutsideTheUnitRangeIsClamped) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, -std::numeric_limits<float>::infinity()), 0.0f);
        EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::infinity()), 1.0f);
        // 0/0 progress of a zero-length tween: settle on the end, never return NaN.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 1.0f);
    }
}

TEST(Easing, NonOvershootingFamiliesNeverGoBackwards) {
    for (const Family& family : kFamilies) {
        if (!family.monotonic)
            continue;
        for (Ease ease : {family.in, family.out, family.inOut}) {
            SCOPED_TRACE(EaseName(ease));
            float previous = Evaluate(ease, 0.0f);
            for (int i = 1; i <= kSamples; ++i) {
                const float value = Evaluate(ease, Sample(i));
                // Equal neighbours are allowed, as flat stretches can round to the same float. The
                // assert stops at the first drop instead of reporting hundreds.
                ASSERT_GE(value, previous) << "at t=" << Sample(i);
                previous = value;
            }
        }
    }
}

TEST(Easing, OutIsInMirrored) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        for (int i = 0; i <= kSamples; ++i) {
            const float t = Sample(i);
            // For Quad at t = 0.25, the in curve at 0.75 is 0.5625, so the out curve must give 1 -
            // 0.5625 = 0.4375.
            ASSERT_NEAR(Evaluate(family.out, t), 1.0f - Evaluate(family.in, 1.0f - t), 1e-5f) << "at t=" << t;
        }
    }
}

// In-out curves are point-symmetric about (0.5, 0.5), so both halves must be the same shape.
TEST(Easing, InOutIsSymmetricAboutTheMidpoint) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        // The middle gets a tighter bound than the sampled pairs below, because the two halves
        // have to join there.
        EXPECT_NEAR(Evaluate(family.inOut, 0.5f), 0.5f, 1e-6f);
        for (int i = 0; i <= kSamples; ++i) {
            const float t = Sample(i);
            // For Quad, t = 0.25 gives 0.125 and t = 0.75 gives 0.875, which add up to 1.
            ASSERT_NEAR(Evaluate(family.inOut, t), 1.0f - Evaluate(family.inOut, 1.0f - t), 1e-5f)
                << "at t=" << t;
        }
    }
}

// The first half of an in-out curve is the in curve squeezed into half the time and height.
TEST(Easing, InOutFirstHalfIsTheInCurveHalved) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        if (std::string(family.name) == "Back" || std::string(family.name) == "Elastic") {
            continue;  // these use their own in-out constants, so the halves differ on purpose
        }
        // Stops short of t = 0.5, where the second half takes over. For Quad at t = 0.25, the in
        // curve at 0.5 is 0.25, and half of that is 0.125.
        for (int i = 0; i < kSamples / 2; ++i) {
            const float t = Sample(i);
            ASSERT_NEAR(Evaluate(family.inOut, t), Evaluate(family.in, 2.0f * t) / 2.0f, 1e-5f)
                << "at t=" << t;
        }
    }
}

struct Extremes {
    float min;
    float max;
};

// Finds the lowest and highest sampled value, starting from t = 0. A real peak can lie between two
// samples, so callers compare with loose limits and not with exact peaks.
Extremes Extent(Ease ease) {
    Extremes e{Evaluate(ease, 0.0f), Evaluate(ease, 0.0f)};
    for (int i = 1; i <= kSamples; ++i) {
        const float value = Evaluate(ease, Sample(i));
        e.min = std::min(e.min, value);
        e.max = std::max(e.max, value);
    }
    return e;
}

TEST(Easing, BackOvershootsByAboutTenPercent) {
    // The dip is bracketed from both sides, between 9 and 11 percent, so too weak an overshoot
    // fails as well as too strong a one.
    EXPECT_LT(Extent(Ease::InBack).min, -0.09f);
    EXPECT_GT(Extent(Ease::InBack).min, -0.11f);
    EXPECT_GT(Extent(Ease::OutBack).max, 1.09f);
    EXPECT_LT(Extent(Ease::OutBack).max, 1.11f);
    // The in-out curve has its own constants, so here it only has to leave the range at both ends.
    EXPECT_LT(Extent(Ease::InOutBack).min, 0.0f);
    EXPECT_GT(Extent(Ease::InOutBack).max, 1.0f);
}

TEST(Easing, ElasticSwingsPastItsEndsButBounceStaysInside) {
    // In swings around 0 before leaving, out around 1 while settling, in-out does both.
    EXPECT_LT(Extent(Ease::InElastic).min, 0.0f);
    EXPECT_GT(Extent(Ease::OutElastic).max, 1.0f);
    EXPECT_LT(Extent(Ease::InOutElastic).min, 0.0f);
    EXPECT_GT(Extent(Ease::InOutElastic).max, 1.0f);
    for (Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        SCOPED_TRACE(EaseName(ease));
        const Extremes e = Extent(ease);
        // Limits the swing to half the range on either side, which catches an oscillation that
        // grows instead of dying down.
        EXPECT_GT(e.min, -0.5f);
        EXPECT_LT(e.max, 1.5f);
    }
    for (Ease ease : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        SCOPED_TRACE(EaseName(ease));
        const Extremes e = Extent(ease);
        // The limits are inclusive and have no tolerance: the curve touches 0 and 1, but even a
        // rounding error beyond them fails.
        EXPECT_GE(e.min, 0.0f);
        EXPECT_LE(e.max, 1.0f);
    }
}

struct KnownValue {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, KnownValues) {
    // Kept in double so that the expected values are rounded only once, when they are cast to
    // float.
    const double sqrtHalf = std::sqrt(0.5);
    const KnownValue cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  // 2 t^2
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},  // 1 - (2 - 2t)^3 / 2
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, static_cast<float>(1.0 - sqrtHalf)},  // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, static_cast<float>(sqrtHalf)},
        {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
        {Ease::OutExpo, 0.1f, 0.5f},     // 1 - 2^-1
        {Ease::OutCirc, 0.5f, static_cast<float>(std::sqrt(0.75))},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::InElastic, 0.925f, 0.0f},  // a zero of sin((10t - 10.75) 2pi/3)
        {Ease::OutElastic, 0.075f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        // Each hop lands on 1 and tops out at 1 - 1/4, 1 - 1/16, 1 - 1/64.
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.25f / 2.75f, 0.9375f},
        {Ease::OutBounce, 2.5f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.625f / 2.75f, 0.984375f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    // The expected numbers come from the formulas by hand. OutQuart at 0.5 is 1 - 0.5^4 = 0.9375,
    // and InBounce at 0.5 is one minus the OutBounce row, 1 - 0.765625 = 0.234375.
    for (const KnownValue& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at t=" << c.t;
    }
}

TEST(Easing, EveryNameRoundTrips) {
    std::set<std::string> seen;
    for (Ease ease : AllEases()) {
        const char* name = EaseName(ease);
        ASSERT_NE(name, nullptr);
        // insert reports false for a name that is already in the set, which would mean two curves
        // could not be told apart when parsed.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        // Starts from a curve other than the expected one, so a parser that reports success
        // without writing its output fails.
        Ease parsed = ease == Ease::Linear ? Ease::OutBounce : Ease::Linear;
        EXPECT_TRUE(ParseEase(name, parsed)) << name;
        EXPECT_EQ(parsed, ease) << name;
    }
    // Content spells curves as variant + family, e.g. "OutBack".
    EXPECT_STREQ(EaseName(Ease::Linear), "Linear");
    for (const Family& family : kFamilies) {
        // One side is a std::string, so this compares the text and not the pointers.
        EXPECT_EQ(EaseName(family.in), "In" + std::string(family.name));
        EXPECT_EQ(EaseName(family.out), "Out" + std::string(family.name));
        EXPECT_EQ(EaseName(family.inOut), "InOut" + std::string(family.name));
    }
}

TEST(Easing, UnknownNamesAreRejectedAndLeaveTheOutputAlone) {
    // One example for each kind of near miss: empty, wrong case, trailing space, variant without
    // family, extra letter, family without variant.
    for (const char* name : {"", "outback", "OutBack ", "Out", "InOutBounceX", "Bounce"}) {
        // Starts from a curve that none of the names resembles, so any write to the output on
        // failure becomes visible.
        Ease parsed = Ease::InCirc;
        EXPECT_FALSE(ParseEase(name, parsed)) << '"' << name << '"';
        EXPECT_EQ(parsed, Ease::InCirc) << '"' << name << '"';
    }
    Ease parsed = Ease::InCirc;
    // A null name counts as unknown and must be refused without being read.
    EXPECT_FALSE(ParseEase(nullptr, parsed));
    EXPECT_EQ(parsed, Ease::InCirc);
}

TEST(Easing, ValueOutsideTheEnumActsAsLinear) {
    // The first value past the last curve; -1 below covers the other side of the range. Both fall
    // back to Linear, so a progress of 0.3 comes back as 0.3.
    const Ease bogus = static_cast<Ease>(kEaseCount);
    EXPECT_STREQ(EaseName(bogus), "Linear");
    EXPECT_STREQ(EaseName(static_cast<Ease>(-1)), "Linear");
    EXPECT_FLOAT_EQ(Evaluate(bogus, 0.3f), 0.3f);
}

}  // namespace
}  // namespace platform
