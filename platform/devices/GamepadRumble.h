#pragma once
// Haptics on a desktop: each preset kind played as a rumble of its own strength and length on
// the connected game controllers; nothing happens without one. The engine's haptics switch
// gates Play before it gets here.

#include "platform/feedback/Haptics.h"

namespace platform {

class Gamepads;

struct RumbleEffect {
    float lowFrequency = 0.0f;   // the heavy motor, 0 to 1: thuds and long buzzes
    float highFrequency = 0.0f;  // the light motor, 0 to 1: ticks and sharp taps
    int milliseconds = 0;
};

// Short light ticks for selections and impacts, longer and heavier buzzes for outcomes.
RumbleEffect RumbleFor(HapticPreset preset);

class GamepadRumble final : public HapticsOutput {
public:
    explicit GamepadRumble(Gamepads& pads) : pads_(pads) {}
    void Play(HapticPreset preset) override;

private:
    Gamepads& pads_;
};

}  // namespace platform
