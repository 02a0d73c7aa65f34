/*
 * Maps each haptic preset to a strength for both motors and a length, then passes them to the
 * connected pads.
 */
#include "platform/devices/GamepadRumble.h"

#include "platform/devices/Gamepads.h"

namespace platform {

RumbleEffect RumbleFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0.0f, 0.30f, 25};
        case HapticPreset::Success:
            return {0.35f, 0.55f, 140};
        case HapticPreset::Warning:
            return {0.45f, 0.45f, 180};
        case HapticPreset::Failure:
            return {0.75f, 0.40f, 260};
        case HapticPreset::LightImpact:
            return {0.15f, 0.30f, 35};
        case HapticPreset::MediumImpact:
            return {0.40f, 0.45f, 55};
        case HapticPreset::HeavyImpact:
            return {0.80f, 0.55f, 80};
        case HapticPreset::RigidImpact:
            return {0.20f, 0.80f, 30};
        case HapticPreset::SoftImpact:
            return {0.45f, 0.10f, 70};
        case HapticPreset::None:
            break;
    }
    // None ends here with a length of 0. Gamepads::Rumble returns early on that, so no call
    // reaches SDL and a rumble already running is not cut short.
    return {};
}

void GamepadRumble::Play(HapticPreset preset) {
    const RumbleEffect effect = RumbleFor(preset);
    pads_.Rumble(effect.lowFrequency, effect.highFrequency, effect.milliseconds);
}

}  // namespace platform
