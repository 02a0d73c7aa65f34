/*
 * Stores one sample per frame and works out medians and maxima only when asked. The summary copies
 * the samples into separate lists in milliseconds, because finding a median reorders the list it
 * is given; the stored samples keep their order.
 */
#include "platform/window/FrameStats.h"

#include <algorithm>

namespace platform {

FrameStats::FrameStats() {
    // An hour at 60 Hz without growing.
    samples_.reserve(216000);
}

void FrameStats::Add(const FrameSample& sample) {
    samples_.push_back(sample);
}

FrameSummary FrameStats::Summarize() const {
    FrameSummary summary;
    // Counts the first frame too, though it adds no frame time: after a single sample
    // medianFrameMs is still 0.
    summary.frames = count();
    if (samples_.empty())
        return summary;
    std::vector<double> frame, work, calls;
    // The first frame has no previous one to measure from.
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const FrameSample& sample = samples_[i];
        if (i > 0)
            frame.push_back(sample.frameSeconds * 1000.0);
        work.push_back(sample.workSeconds * 1000.0);
        calls.push_back(sample.drawCalls);
        summary.worstWorkMs = std::max(summary.worstWorkMs, sample.workSeconds * 1000.0);
        summary.maxDrawCalls = std::max(summary.maxDrawCalls, sample.drawCalls);
    }
    summary.medianFrameMs = Median(std::move(frame));
    summary.medianWorkMs = Median(std::move(work));
    summary.medianDrawCalls = Median(std::move(calls));
    return summary;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const std::size_t middle = values.size() / 2;
    // Puts the middle value in place with nothing larger before it, without a full sort. For {4,
    // 1, 3, 2} upper is 3, the largest value in front of it is 2, and the median is 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2.0;
}

float ClampFrameSeconds(double seconds, float limit) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0.0))
        return 0.0f;
    return static_cast<float>(std::min(seconds, static_cast<double>(limit)));
}

}  // namespace platform
