// Range remapping.

#include <cmath>
#include <limits>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/services/MathUtil.h"

namespace MathUtil = game::MathUtil;

namespace {

// Checks linear remapping from one range to another, first through a table of cases run by a
// parameterized test and then through two single tests. Each case carries the plain result and the
// clamped one, so a row shows whether clamping changed anything. Ranges may fall as well as rise,
// on either side.
struct RemapCase {
    float value, minValue, maxValue, minNew, maxNew;
    float normalized;
    float clamped;  // into [min(minNew, maxNew), max(minNew, maxNew)]
};
// Readable in test listings (a struct would print as its bytes, which change every run).
[[maybe_unused]] void PrintTo(const RemapCase& c, std::ostream* os) {
    *os << c.value << " from [" << c.minValue << ", " << c.maxValue << "] to [" << c.minNew << ", "
        << c.maxNew << "]";
}

class Remap : public ::testing::TestWithParam<RemapCase> {};

TEST_P(Remap, MapsLinearlyAndClampsOnlyWhenAsked) {
    const RemapCase& c = GetParam();
    EXPECT_FLOAT_EQ(MathUtil::Normalize(c.value, c.minValue, c.maxValue, c.minNew, c.maxNew), c.normalized);
    // The bounds are sorted here because the new range may fall, as in 1 to 0, and a clamp needs
    // its lower bound first.
    EXPECT_FLOAT_EQ(MathUtil::NormalizeAndClamp(c.value, c.minValue, c.maxValue, c.minNew, c.maxNew,
                                                std::min(c.minNew, c.maxNew), std::max(c.minNew, c.maxNew)),
                    c.clamped);
}

// For 15 from [10, 20] to [-100, 100], the fraction is 5 / 10 = 0.5, and -100 + 0.5 * 200 gives 0.
// For 3 from [4, 2], it is -1 / -2 = 0.5, so a falling source needs no special case.
INSTANTIATE_TEST_SUITE_P(Ranges, Remap,
                         ::testing::Values(RemapCase{5, 0, 10, 0, 1, 0.5f, 0.5f},
                                           RemapCase{15, 0, 10, 0, 1, 1.5f, 1.0f},
                                           RemapCase{-5, 0, 10, 0, 1, -0.5f, 0.0f},
                                           RemapCase{2, 0, 4, 1, 0, 0.5f, 0.5f},  // onto a falling range
                                           RemapCase{6, 0, 4, 1, 0, -0.5f, 0.0f},
                                           RemapCase{15, 10, 20, -100, 100, 0.0f, 0.0f},
                                           RemapCase{3, 4, 2, 0, 10, 5.0f, 5.0f}));  // a falling source range

TEST(MathUtil, ClampBoundsNeedNotBeTheNewRange) {
    // 9 maps to 90 and is cut to 60, while 1 maps to 10 and is lifted to 20.
    EXPECT_FLOAT_EQ(MathUtil::NormalizeAndClamp(9, 0, 10, 0, 100, 20, 60), 60.0f);
    EXPECT_FLOAT_EQ(MathUtil::NormalizeAndClamp(1, 0, 10, 0, 100, 20, 60), 20.0f);
}

TEST(MathUtil, ANaNValueIsNotClampedAway) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so neither bound replaces it, and callers get NaN back
    // instead of a value in range.
    EXPECT_TRUE(std::isnan(MathUtil::NormalizeAndClamp(nan, 0, 10, 0, 1, 0, 1)));
}

}  // namespace
