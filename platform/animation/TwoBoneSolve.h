#pragma once
// The geometry of the inverse-kinematics solvers, on plain vectors: where a two-bone chain
// (shoulder, elbow, hand) puts its elbow and hand to reach a target, bending towards a pole
// hint, and the shortest rotation that turns one direction into another.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform::ik {

struct TwoBonePose {
    glm::vec3 elbow{0.0f};
    glm::vec3 hand{0.0f};
    bool reached = false;  // the hand is on the target (false: the arm stretches or folds towards it)
};

// The chain starts at `shoulder` with bones of length `upper` and `lower`. Out of reach the arm
// is straight along the line to the target; too close it folds as far as it can. The elbow
// bends in the plane of the target line and `pole`; a pole on that line bends it sideways.
TwoBonePose SolveTwoBone(const glm::vec3& shoulder, float upper, float lower, const glm::vec3& target,
                         const glm::vec3& pole);

// The shortest rotation turning direction `from` into `to` (neither needs unit length); the
// identity when either is zero, a half turn about a perpendicular axis when they are opposite.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to);

// `rotation` scaled down to at most `maxDegrees` of turn about its own axis.
glm::quat LimitAngle(const glm::quat& rotation, float maxDegrees);

}  // namespace platform::ik
