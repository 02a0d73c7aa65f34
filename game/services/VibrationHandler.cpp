#include "game/services/VibrationHandler.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"

namespace game {

void VibrationHandler::Describe(platform::TypeBuilder<VibrationHandler>& type) {
    type.Operation("CheckPreferenceChange", &VibrationHandler::CheckPreferenceChange)
        .Operation("PaintVibrate", &VibrationHandler::PaintVibrate)
        .Operation("CollectVibrate", &VibrationHandler::CollectVibrate);
}

void VibrationHandler::OnCreated() {
    instance = this;
    usedHaptics.clear();
    usedHaptics.reserve(EnumNames(HapticTypes{}).size());  // each kind cools down once at a time
    // Read here too, so components that vibrate before this handler's first frame (the game
    // manager starting up ahead of it) already get the player's setting.
    CheckPreferenceChange();
}

void VibrationHandler::OnFirstActive() {
    CheckPreferenceChange();
}

void VibrationHandler::CheckPreferenceChange() {
    allowedToVibrate = store().GetInt("VibrateOn", 1) != 0;
    engine().haptics().SetEnabled(allowedToVibrate);
}

platform::HapticPreset VibrationHandler::PresetFor(HapticTypes hapticType) {
    switch (hapticType) {
        case HapticTypes::Custom:
            return platform::HapticPreset::Selection;
        case HapticTypes::Collect:
            return platform::HapticPreset::LightImpact;
        default:
            return static_cast<platform::HapticPreset>(static_cast<int>(hapticType));
    }
}

void VibrationHandler::Vibrate(HapticTypes hapticType) {
    if (!allowedToVibrate)
        return;
    Play(PresetFor(hapticType));
    // A release follows as for the stream haptics; it can end a cool-down of the same kind early.
    if (object().activeInHierarchy())
        StartRoutine(ReleaseHapticType(hapticType));
}

void VibrationHandler::VibrateWithAmplitude(HapticTypes hapticType, float /*amp*/) {
    VibrateOnce(hapticType, PresetFor(hapticType));
}

void VibrationHandler::PaintVibrate() {
    VibrateOnce(HapticTypes::Custom, platform::HapticPreset::Selection);
}

void VibrationHandler::CollectVibrate() {
    VibrateOnce(HapticTypes::Collect, platform::HapticPreset::LightImpact);
}

void VibrationHandler::VibrateOnce(HapticTypes coolDownKey, platform::HapticPreset preset) {
    if (std::find(usedHaptics.begin(), usedHaptics.end(), coolDownKey) != usedHaptics.end())
        return;
    // A cool-down that could never be released would silence this kind for good.
    if (!object().activeInHierarchy())
        return;
    Play(preset);
    usedHaptics.push_back(coolDownKey);
    StartRoutine(ReleaseHapticType(coolDownKey));
}

void VibrationHandler::Play(platform::HapticPreset preset) {
    engine().haptics().Play(preset);
}

platform::Routine VibrationHandler::ReleaseHapticType(HapticTypes hapticType) {
    co_await platform::Seconds{kCoolDownSeconds};
    const auto entry = std::find(usedHaptics.begin(), usedHaptics.end(), hapticType);
    if (entry != usedHaptics.end())
        usedHaptics.erase(entry);
}

}  // namespace game
