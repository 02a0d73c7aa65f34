#pragma once
// One script with the joystick direction it must give in each frame, for the headless and the
// window runs alike: a joystick event holds until the next one, and held movement keys walk.

#include <cstdint>

#include <glm/vec2.hpp>

namespace testing_support {

inline constexpr const char* kWalkScript = R"([
    {"frame": 1, "joystick": [1, 0]},
    {"frame": 10, "joystick": [0, 0]},
    {"frame": 11, "key": "W", "down": true},
    {"frame": 20, "key": "W", "down": false}
])";
inline constexpr std::int64_t kWalkScriptFrames = 22;

inline glm::vec2 WalkScriptDirection(std::int64_t frame) {
    if (frame >= 1 && frame < 10)
        return {1, 0};
    if (frame >= 11 && frame < 20)
        return {0, 1};
    return {0, 0};
}

}  // namespace testing_support
