/*
 * Runs the game's canvas: it switches panels, writes progress and level numbers, passes button
 * presses on to the level flow and shows short messages. OnCreated publishes the canvas through
 * the shared instance handle, and OnFirstActive then fills the message pools and applies the
 * stored settings. World messages are pooled copies made through CopyWorldMessage, while UI
 * messages are new instances placed under the canvas or its message point. Panels, labels and bars
 * are optional, and one that is not set is skipped.
 */
#include "game/ui/CanvasHandler.h"

#include <functional>
#include <vector>

#include "game/flow/LevelManager.h"
#include "game/flow/StoredInt.h"
#include "game/services/Essentials.h"
#include "game/ui/MessageUI.h"
#include "game/ui/MessageWorld.h"
#include "game/ui/UIStoredSettingButton.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/inspector/Inspector.h"
#include "platform/pool/ObjectPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace game {

namespace {
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

void SetText(const platform::Handle<platform::Text>& label, const std::string& text) {
    if (label)
        label->text = text;
}

void SetShown(const platform::Handle<platform::SceneObject>& panel, bool shown) {
    if (panel)
        panel->SetActive(shown);
}

// Every component of type T below object, inactive objects included.
template <class T>
void ForEachBelow(platform::SceneObject& object, const std::function<void(T&)>& visit) {
    // The object's own components come first, then each child's whole subtree, one child after
    // another.
    for (T* found : object.GetComponents<T>())
        visit(*found);
    for (platform::SceneObject* child : object.children())
        ForEachBelow<T>(*child, visit);
}
}  // namespace

void CanvasHandler::Describe(platform::TypeBuilder<CanvasHandler>& type) {
    type.Field("startPanel", &CanvasHandler::startPanel)
        .Field("gamePanel", &CanvasHandler::gamePanel)
        .Field("winPanel", &CanvasHandler::winPanel)
        .Field("failPanel", &CanvasHandler::failPanel)
        .Field("settingsPanel", &CanvasHandler::settingsPanel)
        .Field("debugPanel", &CanvasHandler::debugPanel)
        .Field("progressBar", &CanvasHandler::progressBar)
        .Field("stageBar", &CanvasHandler::stageBar)
        .Field("customProgressBar", &CanvasHandler::customProgressBar)
        .Field("startLevelText", &CanvasHandler::startLevelText)
        .Field("gameLevelText", &CanvasHandler::gameLevelText)
        .Field("gameLevelNumberText", &CanvasHandler::gameLevelNumberText)
        .Field("gameLevelNumberTextCustomProgressBar", &CanvasHandler::gameLevelNumberTextCustomProgressBar)
        .Field("gameNextLevelNumberTextCustomProgressBar",
               &CanvasHandler::gameNextLevelNumberTextCustomProgressBar)
        .Field("messageWorld", &CanvasHandler::messageWorld)
        .Field("messageCoinWorld", &CanvasHandler::messageCoinWorld)
        .Field("messageUI", &CanvasHandler::messageUI)
        .Field("UIMessagePoint", &CanvasHandler::UIMessagePoint)
        .Operation("ShowGameUI", &CanvasHandler::ShowGameUI)
        .Operation("DisableStartPanel", &CanvasHandler::DisableStartPanel)
        .Operation("ShowSuccessUI", &CanvasHandler::ShowSuccessUI)
        .Operation("ShowFailUI", &CanvasHandler::ShowFailUI)
        .Operation("SetProgress", &CanvasHandler::SetProgress)
        .Operation("UpdateLevelInfo", &CanvasHandler::UpdateLevelInfo)
        .Operation("SettingsMenu", &CanvasHandler::SettingsMenu)
        .Operation("ToggleDebug", &CanvasHandler::ToggleDebug)
        .Operation("ToggleInspector", &CanvasHandler::ToggleInspector)
        .Operation("Continue", &CanvasHandler::Continue)
        .Operation("ToBase", &CanvasHandler::ToBase)
        .Operation("ClearUIMessages", &CanvasHandler::ClearUIMessages);
}

void CanvasHandler::OnCreated() {
    // The canvas created last takes over the handle.
    instance = this;
}

void CanvasHandler::OnFirstActive() {
    // Painters finishing tanks and walls show several messages at once: copies made now keep
    // those moments from building new ones mid-play.
    for (const platform::TemplateRef* message : {&messageWorld, &messageCoinWorld}) {
        if (*message)
            engine().pool().Preload(*message, kPreloadedMessages);
    }
    CheckDebug();
    ApplyStoredSettings();
}

void CanvasHandler::CheckDebug() {
    // Only a stored 1 opens the panel. With nothing stored the default 0 leaves the panel as the
    // scene has it, because this method never hides it.
    if (ReadStoredInt(store(), "DebugPanel", 0) == 1) {
        SetShown(debugPanel, true);
        debugMode = true;
    }
}

void CanvasHandler::ApplyStoredSettings() {
    ForEachBelow<UIStoredSettingButton>(object(),
                                        [](UIStoredSettingButton& toggle) { toggle.CheckStoredSetting(); });
}

void CanvasHandler::ShowGameUI() {
    SetShown(gamePanel, true);
}

void CanvasHandler::DisableStartPanel() {
    SetShown(startPanel, false);
}

void CanvasHandler::ShowSuccessUI() {
    // Only the game panel is hidden; a fail panel that is already open would stay, so a level
    // should report one result.
    SetShown(gamePanel, false);
    SetShown(winPanel, true);
}

void CanvasHandler::ShowFailUI() {
    SetShown(gamePanel, false);
    SetShown(failPanel, true);
}

void CanvasHandler::SetProgress(float amount) {
    // Progress only moves forward: a bar at 0.6 ignores 0.4 and takes 0.7. Each bar is compared
    // with its own value, so the two may differ, and the amount is not limited here.
    if (progressBar && amount > progressBar->value)
        progressBar->value = amount;
    if (customProgressBar && amount > customProgressBar->fillAmount)
        customProgressBar->fillAmount = amount;
}

void CanvasHandler::UpdateLevelInfo(int levelNumber) {
    const std::string number = std::to_string(levelNumber);
    SetText(startLevelText, "LEVEL " + number);
    SetText(gameLevelText, "LEVEL " + number);
    SetText(gameLevelNumberText, number);
    SetText(gameLevelNumberTextCustomProgressBar, number);
    SetText(gameNextLevelNumberTextCustomProgressBar,
            std::to_string(static_cast<long long>(levelNumber) + 1));
}

void CanvasHandler::SettingsMenu() {
    if (settingsPanel)
        settingsPanel->SetActive(!settingsPanel->activeSelf());
    Essentials::Vibrate(HapticTypes::Selection);
}

void CanvasHandler::ToggleDebug() {
    // Without a panel the stored choice and debugMode stay as they were.
    if (!debugPanel)
        return;
    const bool shown = !debugPanel->activeSelf();
    debugPanel->SetActive(shown);
    // Stored as 1 or 0, the form CheckDebug reads the next time a canvas starts.
    store().SetInt("DebugPanel", shown ? 1 : 0);
    debugMode = shown;
}

void CanvasHandler::ToggleInspector() {
    // The namespace is needed: a plain ToggleInspector would find this method, which takes no
    // argument.
    platform::ToggleInspector(engine());
}

void CanvasHandler::Continue() {
    Essentials::Vibrate(HapticTypes::Selection);
    if (LevelManager* levels = LevelManager::Instance.get()) {
        levels->LoadPaintScene();
        // Leaves here so that the fallback does not restart the level on top of the load just
        // asked for.
        return;
    }
    NoLevelManager();
}

void CanvasHandler::ToBase() {
    Essentials::Vibrate(HapticTypes::Selection);
    if (LevelManager* levels = LevelManager::Instance.get()) {
        levels->LoadBase();
        return;
    }
    NoLevelManager();
}

void CanvasHandler::NoLevelManager() {
    // A level scene started on its own (in testing) has no progression to ask: play it again.
    if (debugMode)
        platform::Log::Warning("No level manager, reloading the current level");
    // Runs in either mode; debugMode decides only whether the warning is logged.
    Essentials::RestartLevel();
}

// Spawns a message in the world and starts its text. It returns null when the template is not set,
// the spawn gives nothing or the copy has no MessageWorld, so a copy that is returned has always
// had its message set.
platform::SceneObject* CanvasHandler::CopyWorldMessage(const platform::TemplateRef& what,
                                                       const glm::vec3& position, const std::string& message,
                                                       bool lookAtCamera, const glm::vec3& moveTo, float size,
                                                       float life, float moveTime, float scaleInTime,
                                                       float scaleOutTime) {
    if (!what)
        return nullptr;
    // Messages come and go all through a level: their copies come from the pool.
    platform::SceneObject* copy = engine().pool().Spawn(what, position, kNoRotation);
    if (!copy)
        return nullptr;
    if (MessageWorld* text = copy->GetComponentInChildren<MessageWorld>(true)) {
        // lookAtCamera moves to the end here, and five floats stand side by side: swapping two of
        // them would still compile, so keep to this order.
        text->SetMessage(message, moveTo, size, life, moveTime, scaleInTime, scaleOutTime, lookAtCamera);
    } else {
        platform::Log::Error("[ui] the world message template " + what->name() +
                             " has no MessageWorld; the copy is removed");
        // MessageWorld is what receives the life time, so a copy without one is handed back at
        // once rather than left standing in the scene.
        engine().pool().Recycle(*copy);
        return nullptr;
    }
    return copy;
}

void CanvasHandler::DisplayWorldMessage(const glm::vec3& position, const std::string& message,
                                        bool lookAtCamera, const glm::vec3& moveTo, float size, float life,
                                        float moveTime, float scaleInTime, float scaleOutTime) {
    // The copy is not needed afterwards, so a null result calls for no check.
    CopyWorldMessage(messageWorld, position, message, lookAtCamera, moveTo, size, life, moveTime, scaleInTime,
                     scaleOutTime);
}

platform::Handle<platform::SceneObject> CanvasHandler::DisplayWorldCoinMessage(
    const glm::vec3& position, const std::string& message, bool lookAtCamera, const glm::vec3& moveTo,
    float size, float life, float moveTime, float scaleInTime, float scaleOutTime) {
    platform::SceneObject* copy = CopyWorldMessage(messageCoinWorld, position, message, lookAtCamera, moveTo,
                                                   size, life, moveTime, scaleInTime, scaleOutTime);
    if (!copy)
        return nullptr;
    // This lookup finds its component, because CopyWorldMessage makes the same search and returns
    // null when it fails. The coin call comes after SetMessage, which has already run by then.
    copy->GetComponentInChildren<MessageWorld>(true)->isCoinMessage();
    return copy;
}

void CanvasHandler::DisplayUIMessage(const glm::vec3& position, const std::string& message,
                                     const glm::vec3& moveTo, float size, float life, float moveTime,
                                     float scaleInTime, float scaleOutTime) {
    if (!messageUI || !UIMessagePoint)
        return;
    // The point needs a RectTransform because its size turns the given positions into canvas
    // units; without one nothing is created.
    const platform::RectTransform* point = UIMessagePoint->GetComponent<platform::RectTransform>();
    if (!point)
        return;
    // Made a child of the message point, which puts it within reach of ClearUIMessages.
    platform::SceneObject* copy = world().Instantiate(messageUI, UIMessagePoint.get());
    MessageUI* text = copy ? copy->GetComponentInChildren<MessageUI>(true) : nullptr;
    if (!text)
        return;
    const glm::vec2 size2 = point->RectSize();
    // Both positions are shares of the point's rect: in a rect of 400 by 200, (0.5, 0.25) becomes
    // (200, 50). The z given by the caller is dropped.
    text->SetMessage({size2.x * position.x, size2.y * position.y, 0.0f}, message,
                     {size2.x * moveTo.x, size2.y * moveTo.y, 0.0f}, size, life, moveTime, scaleInTime,
                     scaleOutTime);
}

void CanvasHandler::DisplayUIMessage(const std::string& message, float size, float life, float moveTime,
                                     float scaleInTime, float scaleOutTime) {
    if (!messageUI || !UIMessagePoint)
        return;
    const platform::RectTransform* point = UIMessagePoint->GetComponent<platform::RectTransform>();
    if (!point)
        return;
    // The parent is the canvas's own object, not the message point, so ClearUIMessages leaves this
    // message alone unless the two are the same object.
    platform::SceneObject* copy = world().Instantiate(messageUI, &object());
    MessageUI* text = copy ? copy->GetComponentInChildren<MessageUI>(true) : nullptr;
    if (!text)
        return;
    const glm::vec3 at{point->anchoredPosition, 0.0f};
    // Start and target are the same point, so the message stays in place for its whole life.
    text->SetMessage(at, message, at, size, life, moveTime, scaleInTime, scaleOutTime);
}

void CanvasHandler::ClearUIMessages() {
    if (!UIMessagePoint)
        return;
    // Children are not checked for a MessageUI, so any other widget placed under the point is
    // destroyed as well.
    for (platform::SceneObject* child : UIMessagePoint->children())
        world().Destroy(child);
}

}  // namespace game
