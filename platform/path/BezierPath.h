#pragma once
// A smooth path through anchor points: one cubic bezier segment between each pair of anchors,
// with handles set so that the path turns without corners (each handle along the line through
// the anchor's neighbours, a third of its segment long). Positions along it are found by
// distance travelled, from an arc-length table made once, so a walker at a fixed speed covers
// the same ground every second on short and long segments alike. Queries allocate nothing.

#include <vector>

#include <glm/vec3.hpp>

namespace platform {

class BezierPath {
public:
    // Samples per segment in the arc-length table.
    static constexpr int kSamplesPerSegment = 32;

    BezierPath() = default;
    explicit BezierPath(const std::vector<glm::vec3>& anchors) { SetAnchors(anchors); }

    // Fewer than two anchors make a path of length 0 that sits at the one anchor (or the origin).
    void SetAnchors(const std::vector<glm::vec3>& anchors);

    float Length() const { return length_; }
    int SegmentCount() const { return static_cast<int>(controls_.size() / 3); }
    // The point at `distance` along the path, clamped to its ends.
    glm::vec3 PointAtDistance(float distance) const;
    // The unit direction of travel there (+z for a path without length).
    glm::vec3 DirectionAtDistance(float distance) const;
    // The point of segment `segment` at bezier parameter t in [0, 1].
    glm::vec3 SegmentPoint(int segment, float t) const;

private:
    // Segment and parameter at a distance, from the table.
    void Locate(float distance, int& segment, float& t) const;
    glm::vec3 SegmentDerivative(int segment, float t) const;

    // P0, H0a, H0b, P1, H1a, H1b, P2, ...: 3 per segment plus the last anchor.
    std::vector<glm::vec3> controls_;
    // Distance from the start at each sample, kSamplesPerSegment + 1 per segment (shared ends).
    std::vector<float> distances_;
    glm::vec3 single_{0.0f};
    float length_ = 0.0f;
};

}  // namespace platform
