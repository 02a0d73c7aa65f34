#pragma once
// One short call for the feedback and look-up services every part of the game uses. Each
// forwards to the registered service of the current scene and does nothing (returning none)
// while that service is absent.

#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/services/ColorGradient.h"
#include "game/services/HapticTypes.h"
#include "game/services/ZoningIndices.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"

namespace game::Essentials {

// How a floating message appears, moves and fades.
struct MessagePreset {
    glm::vec3 position{0.0f};  // where it starts (world messages)
    bool lookAtCamera = false;
    glm::vec3 moveTo{0.0f};  // offset from the start reached after moveTime
    float size = 1.0f;
    float life = 1.0f;  // seconds
    float moveTime = 0.0f;
    float scaleInTime = 0.0f;
    float scaleOutTime = 0.0f;
};

// World messages and world coin messages earned at pos: they rise from 1.5 units above it.
MessagePreset WorldMessagePreset(const glm::vec3& pos);
// Screen messages, shown at the canvas handler's message point.
MessagePreset ScreenMessagePreset();

void Vibrate(HapticTypes hapticType);

void DisplayWorldMessage(const glm::vec3& pos, const std::string& text);
// The coin message's scene object, or none while no canvas handler shows messages.
platform::Handle<platform::SceneObject> DisplayWorldCoinMessage(const glm::vec3& pos,
                                                                const std::string& text);
void DisplayUIMessage(const std::string& message);

void RestartLevel();

// A name from the game manager's playerNames; none without a game manager or names.
std::optional<std::string> RandomPlayerName();

// A flag sprite from the game manager's countryFlags; none without a game manager or flags.
std::optional<std::string> RandomCountryFlag();

// Entries of the zoning manager's active palette; none without a zoning manager.
platform::MaterialPtr GetMaterial(Materials material);
std::optional<glm::vec4> GetColor(Colors color);
const ColorGradient* GetGradient(Gradients gradient);

}  // namespace game::Essentials
