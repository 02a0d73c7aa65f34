#pragma once
// The game controllers plugged in: each is opened when it arrives (also those present at
// start-up, which arrive as events too) and closed when it leaves. Gives the left stick and
// rumbles the pads.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class Gamepads {
public:
    // A resting stick reads up to about a quarter of its range on worn pads.
    static constexpr float kStickDeadZone = 0.24f;

    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes controller arrivals, departures and axis moves; returns false for any other event.
    // `sdlEvent` points to an SDL_Event.
    bool HandleEvent(const void* sdlEvent);

    // The left stick pushed furthest among the pads, x right and y up, past the dead zone.
    glm::vec2 LeftStick() const;
    // Rumbles every pad that can, strengths 0 to 1 for the low and high frequency motors.
    void Rumble(float lowFrequency, float highFrequency, int milliseconds);
    std::size_t Count() const;

private:
    struct Pad;
    void Add(int deviceIndex);
    void Remove(int instanceId);

    std::vector<Pad> pads_;
};

}  // namespace platform
