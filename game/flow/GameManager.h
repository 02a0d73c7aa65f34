#pragma once
// The game manager of one level scene: the level's state (ready, in game, won, failed), the
// class-wide events fired on each transition, and the entry point for money awards.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/camera/FixedCamFollow.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameState.h"
#include "game/flow/ProgressType.h"
#include "game/painting/Player.h"
#include "platform/content/FieldReaders.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

using GamaManagerEvent = platform::Event<>;

class GameManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static void Describe(platform::TypeBuilder<GameManager>& type);

    static constexpr float kCoinIconInterval = 0.12f;
    static constexpr int kMaxCoinIcons = 20;

    // The newest game manager wins; each level scene brings its own.
    static inline platform::Handle<GameManager> instance;

    // Class-wide: they outlive the scene, so subscribers remove themselves.
    static inline GamaManagerEvent OnReady;
    static inline GamaManagerEvent OnStart;
    static inline GamaManagerEvent OnFail;
    static inline GamaManagerEvent OnWin;

    // Receives every award; the first wallet of the scene when the content sets none.
    platform::Handle<Wallet> playerWallet;
    bool debugMode = false;
    bool startAutomatically = false;
    bool autofindStartAndEnd = false;
    GameState gameState = GameState::READY;
    bool isGameFinished = false;
    ProgressType progressType = ProgressType::SIMPLERUNNER;
    platform::Handle<platform::SceneObject> characterTransform;
    platform::Handle<platform::SceneObject> endPointTransform;
    platform::TemplateRef confetti;
    std::vector<platform::Handle<platform::SceneObject>> confettiPointList;
    platform::TemplateRef cameraConfetti;
    platform::Handle<platform::SceneObject> cameraConfettiPoint;
    int currencyTotal = 0;
    int currencyInLevel = 0;
    int currencyMultiplier = 0;
    std::vector<std::string> countryFlags;  // sprites
    std::vector<std::string> playerNames;
    platform::Handle<FixedCamFollow> camBehavior;  // the follow camera, found when first active
    platform::Handle<Player> player;               // the player's painter, found when first active
    platform::Handle<platform::SceneObject> JoystickCanvas;
    glm::vec3 lastCoinMessagePoint{0.0f};
    // The win panel's label of the money earned in this level.
    platform::Handle<platform::Text> currencyFinalText;

    void LevelReady();
    void LevelInGame();
    void Win();
    void Fail();
    void RestartLevel();
    // Awards money earned at a world position; for the player, coins fly to the counter.
    void AddCurrency(int amount, const glm::vec3& position, bool isPlayer);
    void PlayerMovement(bool canMove);
    void UpdateCurrency();

    // How many coin icons an award of `amount` launches: all of them up to 20, then one per 5,
    // at most 20.
    static int CoinIconCount(int amount);
    // Where the next coin icon starts on screen: the coin message while it exists, else the
    // point where it vanished, through the main camera; none without a main camera.
    std::optional<glm::vec3> CoinIconScreenPoint(
        const platform::Handle<platform::SceneObject>& coinMessage) const;
    // The runner progress for this frame, 0 at the start point and 1 at the end point; none when
    // the level is no simple runner, an end is missing, or the start distance is 0.
    std::optional<float> RunnerProgress() const;

protected:
    void OnCreated() override;
    void OnSceneLoaded() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    platform::Routine CoinFlow(int amount, platform::Handle<platform::SceneObject> coinMessage);
    void ThrowConfetti();
    void Note(std::string_view line) const;

    float maxLevelDistance = 0.0f;
};

}  // namespace game
