/*
 * Turns SDL events into key presses, touches and a joystick direction on Input. The left mouse
 * button acts as touch 0 and fingers get ids from 1 up, so the two never collide. Between events
 * it remembers the steering keys held, whether the mouse is down and which finger owns which id.
 * Events must therefore arrive in order, and positions are handed on in drawable pixels with y
 * growing upwards.
 */
#include "platform/window/SdlInputTranslator.h"

#include <algorithm>

#include <SDL.h>
#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// The direction slot a key steers, or -1.
int DirectionOf(SDL_Keycode key) {
    // The slots are left 0, right 1, down 2 and up 3; UpdateJoystick relies on this order.
    switch (key) {
        case SDLK_LEFT:
        case SDLK_a:
            return 0;
        case SDLK_RIGHT:
        case SDLK_d:
            return 1;
        case SDLK_DOWN:
        case SDLK_s:
            return 2;
        case SDLK_UP:
        case SDLK_w:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

void SdlInputTranslator::Translate(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is dropped, so a held key counts as one press.
            if (event.key.repeat)
                return;
            const bool down = event.type == SDL_KEYDOWN;
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            // SDL gives an empty name for a key it has no name for; such a key can't be reported.
            if (name && *name) {
                if (down)
                    input.PressKey(name);
                else
                    input.ReleaseKey(name);
            }
            if (const int direction = DirectionOf(event.key.keysym.sym); direction >= 0) {
                held_[direction] = down;
                UpdateJoystick(input);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
            // mouseDown_ pairs each TouchDown with one TouchUp: a second press is ignored, and so
            // are moves and releases without a press.
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                input.TouchDown(0, MouseToPixels(event.button.x, event.button.y));
            }
            return;
        case SDL_MOUSEMOTION:
            if (mouseDown_)
                input.TouchMove(0, MouseToPixels(event.motion.x, event.motion.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                input.TouchUp(0, MouseToPixels(event.button.x, event.button.y));
            }
            return;
        case SDL_FINGERDOWN:
            // Only a finger going down may claim an id.
            input.TouchDown(TouchIdFor(event.tfinger.fingerId, true),
                            FingerToPixels(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERMOTION:
            // An unknown finger yields 0, which is the mouse's id, so it must be stopped here.
            if (const int id = TouchIdFor(event.tfinger.fingerId, false); id > 0)
                input.TouchMove(id, FingerToPixels(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERUP:
            if (const int id = TouchIdFor(event.tfinger.fingerId, false); id > 0) {
                input.TouchUp(id, FingerToPixels(event.tfinger.x, event.tfinger.y));
                ReleaseFinger(event.tfinger.fingerId);
            }
            return;
        case SDL_WINDOWEVENT:
            // A window that loses focus never sees the key and button releases.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                std::fill(std::begin(held_), std::end(held_), false);
                UpdateJoystick(input);
            }
            return;
        default:
            return;
    }
}

// Window points (y down) to drawable pixels with y growing upwards.
glm::vec2 SdlInputTranslator::MouseToPixels(int x, int y) const {
    // With 2 pixels per point and a drawable 1200 high, the point (100, 50) becomes (200, 1100).
    const float scale = window_->pixelsPerPoint();
    const float height = static_cast<float>(window_->drawableSize().height);
    return {static_cast<float>(x) * scale, height - static_cast<float>(y) * scale};
}

// SDL gives finger positions as fractions of the window, so they scale by the drawable size alone.
glm::vec2 SdlInputTranslator::FingerToPixels(float x, float y) const {
    const PixelSize size = window_->drawableSize();
    return {x * static_cast<float>(size.width), (1.0f - y) * static_cast<float>(size.height)};
}

// The id is the finger's slot index plus 1. Freed slots are taken again before the list grows:
// with fingers 1 and 2 down, if the first lifts, the next to land gets 1 while the other keeps 2.
int SdlInputTranslator::TouchIdFor(std::int64_t finger, bool create) {
    const auto at = std::find(fingers_.begin(), fingers_.end(), finger);
    if (at != fingers_.end())
        return static_cast<int>(at - fingers_.begin()) + 1;
    if (!create)
        return 0;
    const auto free = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
    if (free != fingers_.end()) {
        *free = finger;
        return static_cast<int>(free - fingers_.begin()) + 1;
    }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size());
}

// Empties the slot instead of erasing it, since erasing would shift the ids of fingers still down.
void SdlInputTranslator::ReleaseFinger(std::int64_t finger) {
    for (std::optional<std::int64_t>& slot : fingers_) {
        if (slot == finger)
            slot.reset();
    }
}

void SdlInputTranslator::UpdateJoystick(Input& input) const {
    // Opposite keys cancel out to 0.
    glm::vec2 direction(static_cast<float>(held_[1]) - static_cast<float>(held_[0]),
                        static_cast<float>(held_[3]) - static_cast<float>(held_[2]));
    // Keeps diagonals no faster than straight moves: right and up give (1, 1), cut to about (0.71,
    // 0.71). The test also keeps a zero vector, which has no direction, away from normalize.
    if (glm::dot(direction, direction) > 1.0f)
        direction = glm::normalize(direction);
    input.SetJoystick(direction);
}

}  // namespace platform
