#pragma once
// Frame timings and draw calls of a windowed run, for its summary. Medians, since a run's first
// frames (shader compiles, scene load) and the odd stall would drag a mean far off.

#include <cstdint>
#include <vector>

namespace platform {

struct FrameSample {
    float frameSeconds = 0.0f;  // wall time since the previous frame began (what a player feels)
    float workSeconds = 0.0f;   // game update and drawing, before waiting for the screen
    int drawCalls = 0;
};

struct FrameSummary {
    std::int64_t frames = 0;
    double medianFrameMs = 0.0;
    double medianWorkMs = 0.0;
    double worstWorkMs = 0.0;
    double medianDrawCalls = 0.0;
    int maxDrawCalls = 0;
};

class FrameStats {
public:
    FrameStats();
    void Add(const FrameSample& sample);
    std::int64_t count() const { return static_cast<std::int64_t>(samples_.size()); }
    // The newest sample; zeros before the first.
    FrameSample last() const { return samples_.empty() ? FrameSample{} : samples_.back(); }
    FrameSummary Summarize() const;

private:
    std::vector<FrameSample> samples_;
};

// The median of the values (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// Seconds since the previous frame as the game may take them: a stall (a breakpoint, a window
// drag) counts as at most `limit`, and a clock that went backwards as 0.
float ClampFrameSeconds(double seconds, float limit);

}  // namespace platform
