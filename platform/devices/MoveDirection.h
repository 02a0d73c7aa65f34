#pragma once
// The joystick direction asked for by movement keys and by a gamepad stick, x right and y up,
// length 0 to 1.

#include <glm/vec2.hpp>

namespace platform {

struct MoveKeys {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
};

// Opposite keys cancel; a diagonal has length 1 like a straight key, so it is not faster.
glm::vec2 KeyboardDirection(const MoveKeys& keys);

// `raw` is the stick's position, each axis -1 to 1 with y up. Lengths below `deadZone` read as
// zero (a resting stick drifts); beyond it the length ramps from 0 to 1 so small moves stay
// possible, and a corner of the square axis range is clipped to length 1.
glm::vec2 StickDirection(glm::vec2 raw, float deadZone);

}  // namespace platform
