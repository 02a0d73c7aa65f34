#include "game/services/Essentials.h"

#include "game/flow/GameManager.h"
#include "game/services/MiscUtil.h"
#include "game/services/VibrationHandler.h"

namespace game::Essentials {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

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

MessagePreset ScreenMessagePreset() {
    return MessagePreset{
        .size = 1.0f, .life = 1.0f, .moveTime = 0.3f, .scaleInTime = 0.3f, .scaleOutTime = 0.2f};
}

void Vibrate(HapticTypes hapticType) {
    if (VibrationHandler* handler = VibrationHandler::instance.get())
        handler->Vibrate(hapticType);
}

void DisplayWorldMessage([[maybe_unused]] const glm::vec3& pos, [[maybe_unused]] const std::string& text) {
    // The canvas handler joins here: it shows text with WorldMessagePreset(pos).
}

platform::Handle<platform::SceneObject> DisplayWorldCoinMessage([[maybe_unused]] const glm::vec3& pos,
                                                                [[maybe_unused]] const std::string& text) {
    // The canvas handler joins here: it shows text with WorldMessagePreset(pos) and returns the
    // message's object.
    return nullptr;
}

void DisplayUIMessage([[maybe_unused]] const std::string& message) {
    // The canvas handler joins here: it shows message with ScreenMessagePreset() at its message point.
}

void RestartLevel() {
    if (GameManager* manager = GameManager::instance.get())
        manager->RestartLevel();
}

std::optional<std::string> RandomPlayerName() {
    const GameManager* manager = GameManager::instance.get();
    if (!manager || manager->playerNames.empty())
        return std::nullopt;
    return MiscUtil::ChooseRandomlyList(manager->playerNames);
}

}  // namespace game::Essentials
