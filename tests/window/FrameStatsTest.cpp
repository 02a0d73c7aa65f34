// The frame timings a window run reports.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/window/FrameStats.h"

namespace {

// An even count averages the two middle values once sorted: 1, 2, 4, 9 gives (2 + 4) / 2 = 3. An
// empty list gives 0.
TEST(FrameStats, MedianOfOddEvenAndEmpty) {
    EXPECT_EQ(platform::Median({}), 0.0);
    EXPECT_EQ(platform::Median({5.0, 1.0, 9.0}), 5.0);
    EXPECT_EQ(platform::Median({4.0, 1.0, 9.0, 2.0}), 3.0);
    EXPECT_EQ(platform::Median({7.0}), 7.0);
}

// Each entry holds the gap and the work in seconds, then the draw calls. The first frame still
// counts elsewhere: it makes the total 11 and supplies the maximum of 9 calls. The worst work is
// the last frame's 0.45 s, or 450 ms.
TEST(FrameStats, SummaryIgnoresTheFirstFramesGapAndOneSlowFrame) {
    platform::FrameStats stats;
    // The first frame's gap is not a real frame time.
    stats.Add({5.0f, 0.300f, 9});
    for (int i = 0; i < 9; ++i)
        stats.Add({0.016f, 0.004f, 6});
    stats.Add({0.5f, 0.45f, 7});
    const platform::FrameSummary summary = stats.Summarize();
    EXPECT_EQ(summary.frames, 11);
    EXPECT_NEAR(summary.medianFrameMs, 16.0, 1e-3);
    EXPECT_NEAR(summary.medianWorkMs, 4.0, 1e-3);
    EXPECT_NEAR(summary.worstWorkMs, 450.0, 1e-3);
    EXPECT_EQ(summary.medianDrawCalls, 6.0);
    EXPECT_EQ(summary.maxDrawCalls, 9);
}

TEST(FrameStats, FrameTimeIsClampedForStallsAndBrokenClocks) {
    EXPECT_FLOAT_EQ(platform::ClampFrameSeconds(0.016, 0.1f), 0.016f);
    EXPECT_FLOAT_EQ(platform::ClampFrameSeconds(3.0, 0.1f), 0.1f);
    EXPECT_EQ(platform::ClampFrameSeconds(-0.01, 0.1f), 0.0f);
    // NaN compares false with everything, so an ordinary range check alone can let it through.
    EXPECT_EQ(platform::ClampFrameSeconds(std::numeric_limits<double>::quiet_NaN(), 0.1f), 0.0f);
}

}  // namespace
