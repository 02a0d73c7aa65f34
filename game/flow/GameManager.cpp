/*
 * Drives one level through READY and INGAME to WIN or FAIL, firing an event at each change and
 * passing the result on to the canvas and, for a win, the level manager and the store. LevelInGame
 * acts only in READY, and Win and Fail only in INGAME, so the first result stands until LevelReady
 * resets the state. OnFirstActive looks up the player, end point, camera and wallet that other
 * methods use, and OnFrame feeds runner progress to the canvas. AddCurrency is a separate path
 * that pays the wallet and launches coin icons.
 */
#include "game/flow/GameManager.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/flow/LevelManager.h"
#include "game/flow/StoredInt.h"
#include "game/services/Essentials.h"
#include "game/services/MathUtil.h"
#include "game/services/VectorUtil.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/UICollectiblesHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// glm::quat takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void GameManager::Describe(platform::TypeBuilder<GameManager>& type) {
    type.Field("playerWallet", &GameManager::playerWallet)
        .Field("debugMode", &GameManager::debugMode)
        .Field("startAutomatically", &GameManager::startAutomatically)
        .Field("autofindStartAndEnd", &GameManager::autofindStartAndEnd)
        .Field("progressType", &GameManager::progressType)
        .Field("characterTransform", &GameManager::characterTransform)
        .Field("endPointTransform", &GameManager::endPointTransform)
        .Field("confetti", &GameManager::confetti)
        .Field("confettiPointList", &GameManager::confettiPointList)
        .Field("cameraConfetti", &GameManager::cameraConfetti)
        .Field("cameraConfettiPoint", &GameManager::cameraConfettiPoint)
        .Field("countryFlags", &GameManager::countryFlags)
        .Field("playerNames", &GameManager::playerNames)
        .Field("JoystickCanvas", &GameManager::JoystickCanvas)
        .Field("currencyFinalText", &GameManager::currencyFinalText)
        .Operation("LevelReady", &GameManager::LevelReady)
        .Operation("LevelInGame", &GameManager::LevelInGame)
        .Operation("Win", &GameManager::Win)
        .Operation("Fail", &GameManager::Fail)
        .Operation("RestartLevel", &GameManager::RestartLevel)
        .Operation("UpdateCurrency", &GameManager::UpdateCurrency)
        .Operation("PlayerMovement", &GameManager::PlayerMovement);
}

void GameManager::OnCreated() {
    instance = this;
}

void GameManager::OnSceneLoaded() {
    LevelReady();
}

void GameManager::OnFirstActive() {
    gameState = GameState::READY;
    Essentials::Vibrate(HapticTypes::Selection);

    if (autofindStartAndEnd) {
        // References set in the content win; the tag search only fills empty ones.
        if (!characterTransform)
            characterTransform = world().FindWithTag("Player");
        if (!endPointTransform)
            endPointTransform = world().FindWithTag("Finish");
    }
    camBehavior = world().FindFirst<FixedCamFollow>();
    player = world().FindFirst<Player>();

    if (characterTransform && endPointTransform) {
        // Measured once at the start, as the full length that RunnerProgress compares the
        // remaining distance with.
        maxLevelDistance = glm::distance(characterTransform->position(), endPointTransform->position());
    }

    // The fallback runs with or without debugMode, which controls just the warning. It takes the
    // camera's first child when there is one, otherwise the camera's own object.
    if (!cameraConfettiPoint) {
        if (debugMode) {
            platform::Log::Warning(
                "No confetti transform is set. Using main camera instead, if have child, child of main "
                "camera");
        }
        if (platform::Camera* camera = platform::Camera::Main(world())) {
            platform::SceneObject& cameraObject = camera->object();
            cameraConfettiPoint =
                cameraObject.children().empty() ? &cameraObject : cameraObject.children().front();
        }
    }

    // With startAutomatically, OnStart fires before the currency fields and the wallet fallback
    // below are set.
    if (startAutomatically)
        LevelInGame();

    currencyTotal = ReadStoredInt(store(), "Currency", 0);
    currencyInLevel = 0;
    currencyMultiplier = 1;
    if (!playerWallet)
        playerWallet = world().FindFirst<Wallet>();
}

void GameManager::OnFrame() {
    if (const std::optional<float> progress = RunnerProgress()) {
        if (CanvasHandler* canvas = CanvasHandler::instance.get())
            canvas->SetProgress(*progress);
    }
}

// Takes any state back to READY without a check, which lets LevelInGame start again.
void GameManager::LevelReady() {
    gameState = GameState::READY;
    OnReady.Fire();
    Note("[GAME MANAGER] Level Ready");
}

void GameManager::LevelInGame() {
    if (gameState != GameState::READY)
        return;
    gameState = GameState::INGAME;
    OnStart.Fire();
    if (CanvasHandler* canvas = CanvasHandler::instance.get())
        canvas->ShowGameUI();
    Essentials::Vibrate(HapticTypes::MediumImpact);
    Note("[GAME MANAGER] Level Started");
}

void GameManager::Win() {
    if (gameState != GameState::INGAME)
        return;
    UpdateCurrency();
    PlayerMovement(false);
    // Finished flag and state are set before OnWin fires, so listeners already see the won level,
    // and a nested Win or Fail call returns at once.
    isGameFinished = true;
    gameState = GameState::WIN;
    OnWin.Fire();
    ThrowConfetti();
    if (LevelManager* levels = LevelManager::Instance.get())
        levels->LevelCompleted();
    // Stored after OnWin and LevelCompleted, so a change either makes to currencyTotal is
    // included.
    store().SetInt("Currency", currencyTotal);
    // A won level is a milestone: synced to the disk now, so a power cut cannot take it back.
    store().Save();
    if (CanvasHandler* canvas = CanvasHandler::instance.get())
        canvas->ShowSuccessUI();
    Essentials::Vibrate(HapticTypes::Success);
    Note("[GAME MANAGER] Level Completed");
}

// Unlike Win, this neither calls PlayerMovement(false) nor writes to the store.
void GameManager::Fail() {
    if (gameState != GameState::INGAME)
        return;
    isGameFinished = true;
    gameState = GameState::FAIL;
    OnFail.Fire();
    if (CanvasHandler* canvas = CanvasHandler::instance.get())
        canvas->ShowFailUI();
    Essentials::Vibrate(HapticTypes::Failure);
    Note("[GAME MANAGER] Level Fail");
}

void GameManager::RestartLevel() {
    Essentials::Vibrate(HapticTypes::Selection);
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void GameManager::AddCurrency(int amount, const glm::vec3& position, bool isPlayer) {
    // The wallet receives the amount whatever its sign; the message and the coins below are for
    // gains alone.
    if (Wallet* wallet = playerWallet.get())
        wallet->GetMoney(amount);
    if (amount <= 0)
        return;
    platform::Handle<platform::SceneObject> coinMessage =
        Essentials::DisplayWorldCoinMessage(position + 0.5f * kUp, std::to_string(amount));
    // A routine needs an active object; an inactive game manager launches no coins.
    if (isPlayer && object().activeInHierarchy())
        StartRoutine(CoinFlow(amount, coinMessage));
}

// Small amounts get one icon per unit, larger ones a fifth, rounded down and capped. If the cap
// were 10, 8 would give 8, 30 would give 6, 60 would give 10, and a negative amount 0.
int GameManager::CoinIconCount(int amount) {
    if (amount <= kMaxCoinIcons)
        return std::max(amount, 0);
    return std::min(amount / 5, kMaxCoinIcons);
}

std::optional<glm::vec3> GameManager::CoinIconScreenPoint(
    const platform::Handle<platform::SceneObject>& coinMessage) const {
    const platform::Camera* camera = platform::Camera::Main(world());
    if (!camera)
        return std::nullopt;
    // The message may be gone while its icons are still being launched; lastCoinMessagePoint then
    // serves as the source.
    const glm::vec3 source = coinMessage ? coinMessage->position() : lastCoinMessagePoint;
    return camera->WorldToScreenPoint(source);
}

// The handle is taken by value because the coroutine outlives the call: a reference to
// AddCurrency's local would dangle after the first co_await.
platform::Routine GameManager::CoinFlow(int amount, platform::Handle<platform::SceneObject> coinMessage) {
    const int count = CoinIconCount(amount);
    for (int i = 0; i < count; ++i) {
        // Worked out anew for each icon, so a moving camera or message shifts the launch point.
        // With no camera the icon is skipped, but the vibration and the wait still happen.
        if (const std::optional<glm::vec3> screenPoint = CoinIconScreenPoint(coinMessage)) {
            if (UICollectiblesHandler* money = UICollectiblesHandler::instance.get())
                money->CreateUICollectible(*screenPoint);
        }
        Essentials::Vibrate(HapticTypes::Selection);
        co_await platform::Seconds{kCoinIconInterval};
    }
}

void GameManager::PlayerMovement(bool canMove) {
    if (Player* painter = player.get()) {
        painter->canMove = canMove;
        // Stopping also clears the velocity and the joystick, so earlier motion or input does not
        // carry on; enabling leaves both alone.
        if (!canMove) {
            if (platform::RigidBody* body = painter->physicsBody.get())
                body->SetVelocity(glm::vec3(0.0f));
            if (platform::VirtualJoystick* stick = painter->joystick.get())
                stick->Reset();
        }
    }
    if (JoystickCanvas)
        JoystickCanvas->SetActive(canMove);
}

void GameManager::UpdateCurrency() {
    platform::Text* label = currencyFinalText.get();
    const Wallet* wallet = playerWallet.get();
    // Shows totalEarned, what this level brought in, rather than the wallet's balance.
    if (label && wallet)
        label->text = std::to_string(wallet->totalEarned);
}

std::optional<float> GameManager::RunnerProgress() const {
    if (progressType != ProgressType::SIMPLERUNNER || !characterTransform || !endPointTransform)
        return std::nullopt;
    // A start distance of 0 has no progress to measure; the bar stays where it is.
    if (!(maxLevelDistance > 0.0f))
        return std::nullopt;
    const float distance =
        VectorUtil::DistanceXZ(characterTransform->position(), endPointTransform->position());
    // Distance 0..maxLevelDistance maps to progress 1..0, clamped: with a start distance of 50 and
    // 20 left, progress is 0.6.
    return MathUtil::NormalizeAndClamp(distance, 0.0f, maxLevelDistance, 1.0f, 0.0f, 0.0f, 1.0f);
}

// An empty handle in the list is skipped, and the camera burst does not depend on the list.
void GameManager::ThrowConfetti() {
    if (confetti && !confettiPointList.empty()) {
        for (const platform::Handle<platform::SceneObject>& point : confettiPointList) {
            if (point)
                world().Instantiate(confetti, point->position(), kNoRotation);
        }
    }
    if (cameraConfetti && cameraConfettiPoint) {
        world().Instantiate(cameraConfetti, cameraConfettiPoint->position(), kNoRotation);
    }
}

void GameManager::Note(std::string_view line) const {
    if (debugMode)
        platform::Log::Info(line);
}

}  // namespace game
