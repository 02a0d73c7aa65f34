/*
 * Runs a smooth curve through anchor points and answers for position and direction by distance
 * travelled. SetAnchors does the costly part once: it turns the anchors into cubic segments and
 * samples them into a table of running lengths. Locate reads that table backwards, from a distance
 * to a segment and t, which the distance queries feed into the curve formulas. With fewer than two
 * anchors there are no controls, and the queries fall back to a single point and the +Z direction.
 */
#include "platform/path/BezierPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform {

void BezierPath::SetAnchors(const std::vector<glm::vec3>& anchors) {
    controls_.clear();
    distances_.clear();
    length_ = 0.0f;
    // The answer for positions while there is no curve; without anchors it is the origin.
    single_ = anchors.empty() ? glm::vec3(0.0f) : anchors.front();
    if (anchors.size() < 2)
        return;
    const std::size_t n = anchors.size();
    // Three controls per segment plus the closing anchor: 4 anchors give 3 segments and 10
    // controls. Neighbouring segments share an anchor, so segment i starts at control 3 * i.
    controls_.reserve(3 * (n - 1) + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3& a = anchors[i];
        const glm::vec3& b = anchors[i + 1];
        // Tangents along the line through the neighbours; the ends aim at their one neighbour.
        const glm::vec3 before = i > 0 ? anchors[i - 1] : a;
        const glm::vec3 after = i + 2 < n ? anchors[i + 2] : b;
        // Only the direction matters, since unit removes the length. Both segments meeting at an
        // anchor compute the same direction there, which keeps the curve free of a kink.
        const glm::vec3 tangentA = (b - before) * (i > 0 ? 0.5f : 1.0f);
        const glm::vec3 tangentB = (after - a) * (i + 2 < n ? 0.5f : 1.0f);
        // Handles a third of the segment's own length, so a short segment next to a long one
        // does not overshoot into a loop.
        const float reach = glm::length(b - a) / 3.0f;
        // A zero tangent, as from coinciding anchors, gives a zero vector and leaves the handle on
        // its anchor instead of dividing by zero.
        auto unit = [](const glm::vec3& v) {
            const float length = glm::length(v);
            return length > 1e-6f ? v / length : glm::vec3(0.0f);
        };
        controls_.push_back(a);
        controls_.push_back(a + unit(tangentA) * reach);
        controls_.push_back(b - unit(tangentB) * reach);
    }
    controls_.push_back(anchors.back());

    const int segments = SegmentCount();
    distances_.reserve(static_cast<std::size_t>(segments) * kSamplesPerSegment + 1);
    // Entry s * kSamplesPerSegment + k holds the length up to sample k of segment s. The lengths
    // are sums of straight chords, so they approximate the curve from below.
    distances_.push_back(0.0f);
    glm::vec3 previous = controls_.front();
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const glm::vec3 point = SegmentPoint(s, static_cast<float>(k) / kSamplesPerSegment);
            length_ += glm::length(point - previous);
            distances_.push_back(length_);
            previous = point;
        }
    }
}

glm::vec3 BezierPath::SegmentPoint(int segment, float t) const {
    if (controls_.empty())
        return single_;
    segment = std::clamp(segment, 0, SegmentCount() - 1);
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3* c = &controls_[static_cast<std::size_t>(segment) * 3];
    const float u = 1.0f - t;
    return u * u * u * c[0] + 3.0f * u * u * t * c[1] + 3.0f * u * t * t * c[2] + t * t * t * c[3];
}

// Checks neither segment nor t, so both must be in range, as Locate delivers them.
glm::vec3 BezierPath::SegmentDerivative(int segment, float t) const {
    const glm::vec3* c = &controls_[static_cast<std::size_t>(segment) * 3];
    const float u = 1.0f - t;
    return 3.0f * u * u * (c[1] - c[0]) + 6.0f * u * t * (c[2] - c[1]) + 3.0f * t * t * (c[3] - c[2]);
}

// Needs a table of at least two entries, so callers rule out an empty path first.
void BezierPath::Locate(float distance, int& segment, float& t) const {
    distance = std::clamp(distance, 0.0f, length_);
    // The first sample at or beyond the distance; the table only grows.
    const auto it = std::lower_bound(distances_.begin(), distances_.end(), distance);
    // Kept at 1 or more so that an entry before it exists: distance 0 finds entry 0 and is moved
    // to the first pair.
    std::size_t index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - distances_.begin(), 1));
    index = std::min(index, distances_.size() - 1);
    const float d0 = distances_[index - 1];
    const float d1 = distances_[index];
    // Equal entries come from a stretch without length and would divide by zero.
    const float within = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    const float sample = static_cast<float>(index - 1) + within;  // in samples from the start
    // If a segment had 10 samples, index 15 and within 0.5 would give sample 14.5, hence segment 1
    // and t 0.45. The cap keeps the end of the path in the last segment.
    segment = std::min(static_cast<int>((index - 1) / kSamplesPerSegment), SegmentCount() - 1);
    t = std::clamp(sample / kSamplesPerSegment - static_cast<float>(segment), 0.0f, 1.0f);
}

glm::vec3 BezierPath::PointAtDistance(float distance) const {
    if (controls_.empty())
        return single_;
    int segment = 0;
    float t = 0.0f;
    Locate(distance, segment, t);
    return SegmentPoint(segment, t);
}

glm::vec3 BezierPath::DirectionAtDistance(float distance) const {
    if (controls_.empty() || length_ <= 0.0f)
        return {0.0f, 0.0f, 1.0f};
    int segment = 0;
    float t = 0.0f;
    Locate(distance, segment, t);
    glm::vec3 d = SegmentDerivative(segment, t);
    // A handle on its anchor gives no derivative at the very end: look a little inside.
    if (glm::length(d) < 1e-6f)
        d = SegmentPoint(segment, std::min(t + 0.01f, 1.0f)) -
            SegmentPoint(segment, std::max(t - 0.01f, 0.0f));
    // If even the two nearby points coincide, +Z is returned, so the result has unit length in
    // this case too.
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace platform
