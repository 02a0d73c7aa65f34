/*
 * Gives game code free functions for messages, vibration, restarts and palette or name look-ups.
 * Each call fetches the service's instance handle afresh and stores nothing, so a service that
 * appears or goes between calls is picked up. The message functions build a preset first and
 * spread its fields into the canvas handler's arguments, which makes the two preset functions the
 * place to change how messages look and move.
 */
#include "game/services/Essentials.h"

#include "game/flow/GameManager.h"
#include "game/services/MiscUtil.h"
#include "game/services/VibrationHandler.h"
#include "game/services/ZoningManager.h"
#include "game/ui/CanvasHandler.h"

namespace game::Essentials {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

// For pos (2, 0, 3) the message starts at (2, 1.5, 3). The 0.6 in moveTo is an offset and not a
// target, so it ends at height 2.1 after half a second of its 1.2 second life.
MessagePreset WorldMessagePreset(const glm::vec3& pos) {
    return MessagePreset{.position = pos + 1.5f * kUp,
                         .lookAtCamera = true,
                         .moveTo = 0.6f * kUp,
                         .size = 3.0f,
                         .life = 1.2f,
                         .moveTime = 0.5f,
                         .scaleInTime = 0.2f,
                         .scaleOutTime = 0.2f};
}

// Position, lookAtCamera and moveTo keep their defaults, and DisplayUIMessage does not pass them
// on.
MessagePreset ScreenMessagePreset() {
    return MessagePreset{
        .size = 1.0f, .life = 1.0f, .moveTime = 0.3f, .scaleInTime = 0.3f, .scaleOutTime = 0.2f};
}

void Vibrate(HapticTypes hapticType) {
    if (VibrationHandler* handler = VibrationHandler::instance.get())
        handler->Vibrate(hapticType);
}

void DisplayWorldMessage(const glm::vec3& pos, const std::string& text) {
    CanvasHandler* canvas = CanvasHandler::instance.get();
    if (!canvas)
        return;
    const MessagePreset p = WorldMessagePreset(pos);
    canvas->DisplayWorldMessage(p.position, text, p.lookAtCamera, p.moveTo, p.size, p.life, p.moveTime,
                                p.scaleInTime, p.scaleOutTime);
}

// Takes the same preset as a plain world message, but hands back the object so the caller can go
// on working with it. The handle is empty without a canvas handler, so test it before use.
platform::Handle<platform::SceneObject> DisplayWorldCoinMessage(const glm::vec3& pos,
                                                                const std::string& text) {
    CanvasHandler* canvas = CanvasHandler::instance.get();
    if (!canvas)
        return nullptr;
    const MessagePreset p = WorldMessagePreset(pos);
    return canvas->DisplayWorldCoinMessage(p.position, text, p.lookAtCamera, p.moveTo, p.size, p.life,
                                           p.moveTime, p.scaleInTime, p.scaleOutTime);
}

void DisplayUIMessage(const std::string& message) {
    CanvasHandler* canvas = CanvasHandler::instance.get();
    if (!canvas)
        return;
    const MessagePreset p = ScreenMessagePreset();
    canvas->DisplayUIMessage(message, p.size, p.life, p.moveTime, p.scaleInTime, p.scaleOutTime);
}

void RestartLevel() {
    if (GameManager* manager = GameManager::instance.get())
        manager->RestartLevel();
}

// The empty list is ruled out before the draw, so the caller gets nullopt and not a pick from
// nothing. A missing manager looks the same to the caller.
std::optional<std::string> RandomPlayerName() {
    const GameManager* manager = GameManager::instance.get();
    if (!manager || manager->playerNames.empty())
        return std::nullopt;
    return MiscUtil::ChooseRandomlyList(manager->playerNames);
}

std::optional<std::string> RandomCountryFlag() {
    const GameManager* manager = GameManager::instance.get();
    if (!manager || manager->countryFlags.empty())
        return std::nullopt;
    return MiscUtil::ChooseRandomlyList(manager->countryFlags);
}

// With a zoning manager its answer is passed on unchanged; without one the result is null.
// GetColor and GetGradient follow the same pattern, so callers should test all three results.
platform::MaterialPtr GetMaterial(Materials material) {
    const ZoningManager* zoning = ZoningManager::instance.get();
    return zoning ? zoning->GetMaterial(material) : nullptr;
}

std::optional<glm::vec4> GetColor(Colors color) {
    const ZoningManager* zoning = ZoningManager::instance.get();
    return zoning ? zoning->GetColor(color) : std::nullopt;
}

const ColorGradient* GetGradient(Gradients gradient) {
    const ZoningManager* zoning = ZoningManager::instance.get();
    return zoning ? zoning->GetGradient(gradient) : nullptr;
}

}  // namespace game::Essentials
