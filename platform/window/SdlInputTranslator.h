#pragma once
// The window's own, minimal translation of SDL events into game input: keys by name, the mouse
// as touch 0, fingers as touches 1 and up, and WASD or the arrow keys as the joystick. The
// device layer's translator replaces it (Window::SetInputTranslator).

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace platform {

class Input;
class Window;

class SdlInputTranslator {
public:
    explicit SdlInputTranslator(const Window* window) : window_(window) {}
    void Translate(const SDL_Event& event, Input& input);

private:
    glm::vec2 MouseToPixels(int x, int y) const;
    glm::vec2 FingerToPixels(float x, float y) const;
    int TouchIdFor(std::int64_t finger, bool create);
    void ReleaseFinger(std::int64_t finger);
    void UpdateJoystick(Input& input) const;

    const Window* window_;
    bool mouseDown_ = false;
    std::vector<std::optional<std::int64_t>> fingers_;  // the finger of touch id index + 1, if any
    // Held direction keys: left, right, down, up.
    bool held_[4] = {false, false, false, false};
};

}  // namespace platform
