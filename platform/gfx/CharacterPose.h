#pragma once
// A character's pose at draw time, from its Animator: a walk bob and sway that grow with "speed",
// and a short forward bow after the "give" trigger. It only changes where the character is
// drawn; its object does not move.

#include <glm/mat4x4.hpp>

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

    // Advances the walk cycle by `deltaTime` at `speed` (world units per second) and returns
    // the pose; `secondsSinceGive` is negative when the trigger was never set.
    CharacterPose Advance(float speed, float secondsSinceGive, float deltaTime);
    float phase() const { return phase_; }

private:
    float phase_ = 0.0f;  // radians of the step cycle
};

// The pose as a change of the character's frame: applied between its root's frame and the
// root's inverse, so it pivots at the root object's origin.
glm::mat4 PoseTransform(const CharacterPose& pose);

}  // namespace platform::gfx
