#pragma once
// Haptic feedback for one level scene: honours the player's vibration setting ("VibrateOn")
// and gives the haptics that fire in streams (painting, paint pick-up) a 0.05 s cool-down.

#include <string_view>
#include <vector>

#include "game/services/HapticTypes.h"
#include "platform/core/Object.h"
#include "platform/feedback/Haptics.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class VibrationHandler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "VibrationHandler";
    static void Describe(platform::TypeBuilder<VibrationHandler>& type);

    static constexpr float kCoolDownSeconds = 0.05f;

    // The newest handler wins; each scene brings its own.
    static inline platform::Handle<VibrationHandler> instance;

    bool allowedToVibrate = false;

    // Rereads "VibrateOn" and switches the haptics facility as a whole with it.
    void CheckPreferenceChange();
    // Plays a kind at once, without cool-down.
    void Vibrate(HapticTypes hapticType);
    // Plays a kind at most once per cool-down window; amp has no effect.
    void VibrateWithAmplitude(HapticTypes hapticType, float amp);
    // The painting haptic (cool-down key Custom, felt as Selection).
    void PaintVibrate();
    // The pick-up haptic (cool-down key Collect, felt as LightImpact).
    void CollectVibrate();

    // The preset a kind is felt as: 0 to 9 are their own preset, Custom and Collect are the
    // presets of the painting and pick-up haptics.
    static platform::HapticPreset PresetFor(HapticTypes hapticType);

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    void VibrateOnce(HapticTypes coolDownKey, platform::HapticPreset preset);
    void Play(platform::HapticPreset preset);
    platform::Routine ReleaseHapticType(HapticTypes hapticType);

    std::vector<HapticTypes> usedHaptics;
};

}  // namespace game
