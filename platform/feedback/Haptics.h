#pragma once
// Haptic feedback with the device's preset kinds and a global on/off switch. The headless
// backend records what was played; the window build adds gamepad rumble.

#include <cstddef>
#include <vector>

namespace platform {

// Preset kinds of the haptics facility, numbered as the game's vibration kinds 0 to 9.
enum class HapticPreset {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void Play(HapticPreset preset) = 0;
};

class Haptics {
public:
    // The global switch: while off, Play does nothing.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    void Play(HapticPreset preset);

    // The last kKeptPlays played since the last Clear, oldest first (tests read it); kept in room
    // made once, so a long session neither grows it nor allocates for it.
    static constexpr std::size_t kKeptPlays = 256;
    Haptics() { played_.reserve(kKeptPlays); }
    const std::vector<HapticPreset>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // A device output (the window build's rumble); the record is kept either way.
    void SetOutput(HapticsOutput* output) { output_ = output; }

private:
    bool enabled_ = true;
    std::vector<HapticPreset> played_;
    HapticsOutput* output_ = nullptr;
};

}  // namespace platform
