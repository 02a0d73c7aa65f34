#pragma once
// Touches, keys and the joystick direction as the game reads them in a frame. The window
// build fills it from the device; headless runs fill it from a scripted input file.
// Touch positions are in pixels with y growing upwards from the bottom edge.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

class Input {
public:
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    // Keys by name ("Space", "A", "Left", "Escape", ...).
    bool GetKey(const std::string& key) const { return held_.contains(key); }
    bool GetKeyDown(const std::string& key) const { return pressed_.contains(key); }
    bool GetKeyUp(const std::string& key) const { return released_.contains(key); }

    // The direction a keyboard, gamepad or script asks of the joystick, length 0 to 1: the
    // devices' own (a real keyboard or stick in use) first, then held movement keys by name (W,
    // A, S, D and the arrows, as a script presses them), then the last direction set.
    glm::vec2 joystickDirection() const;

    // --- Feeding side (device or script), once per frame --------------------------------
    // Ends last frame's presses and releases, drops ended touches, marks the rest stationary.
    void BeginFrame();
    void PressKey(const std::string& key);
    void ReleaseKey(const std::string& key);
    // A direction that stays until the next one (a script, the autoplay bot).
    void SetJoystick(glm::vec2 direction);
    // What a window's keyboard and gamepad ask this frame; zero when they rest.
    void SetDeviceDirection(glm::vec2 direction);
    // Begins, moves or ends a touch; a touch that moves gets phase Moved with its delta.
    void TouchDown(int id, glm::vec2 position);
    void TouchMove(int id, glm::vec2 position);
    void TouchUp(int id, glm::vec2 position);

private:
    Touch* Find(int id);

    std::vector<Touch> touches_;
    std::unordered_map<int, std::size_t>
        byId_;  // a touch's place in touches_, so look-ups cost the same for any count
    std::unordered_set<std::string> held_;
    std::unordered_set<std::string> pressed_;
    std::unordered_set<std::string> released_;
    glm::vec2 joystick_{0.0f};
    glm::vec2 deviceDirection_{0.0f};
};

}  // namespace platform
