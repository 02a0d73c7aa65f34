#pragma once
// A character's pose at draw time, from its Animator: a walk bob and sway that grow with "speed",
// and a short forward bow after the "give" trigger. It only changes where the character is
// drawn; its object does not move.
//
// The walk also needs the character to be going somewhere: a "speed" that stays up while the
// character stands (one that measures the distance from a starting place, say) would otherwise
// walk it on the spot.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform::gfx {

struct CharacterPose {
    float lift = 0.0f;         // world units, up
    float swayDegrees = 0.0f;  // roll about the forward axis
    float leanDegrees = 0.0f;  // forward, about the right axis (walk lean and the give bow)

    bool IsRest() const { return lift == 0.0f && swayDegrees == 0.0f && leanDegrees == 0.0f; }
};

class CharacterPoser {
public:
    // Seconds the give bow lasts.
    static constexpr float kGiveSeconds = 0.7f;

    // Advances the walk cycle by `deltaTime` at `speed` (world units per second), the
    // character's root now at `position`, and returns the pose; `secondsSinceGive` is negative
    // when the trigger was never set.
    CharacterPose Advance(float speed, const glm::vec3& position, float secondsSinceGive, float deltaTime);
    float phase() const { return phase_; }

private:
    float phase_ = 0.0f;        // radians of the step cycle
    float groundSpeed_ = 0.0f;  // how fast the root moves over the ground, smoothed
    glm::vec3 lastPosition_{0.0f};
    bool placed_ = false;
};

// The pose as a change of the character's frame: applied between its root's frame and the
// root's inverse, so it pivots at the root object's origin.
glm::mat4 PoseTransform(const CharacterPose& pose);

}  // namespace platform::gfx
