#pragma once
// The screen interface of a level scene: its panels (start, game, win, fail, settings, debug),
// the progress displays and level texts, the win panel's buttons, and the factory of floating
// messages in the world and on the screen.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "game/ui/UIStageProgressBar.h"
#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class SceneObject;
class Slider;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class CanvasHandler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CanvasHandler";
    static void Describe(platform::TypeBuilder<CanvasHandler>& type);

    // The newest canvas handler wins; each level scene brings its own.
    static inline platform::Handle<CanvasHandler> instance;

    platform::Handle<platform::SceneObject> startPanel;
    platform::Handle<platform::SceneObject> gamePanel;
    platform::Handle<platform::SceneObject> winPanel;
    platform::Handle<platform::SceneObject> failPanel;
    platform::Handle<platform::SceneObject> settingsPanel;
    platform::Handle<platform::SceneObject> debugPanel;
    platform::Handle<platform::Slider> progressBar;
    platform::Handle<UIStageProgressBar> stageBar;  // kept for the content; not driven here
    platform::Handle<platform::Image> customProgressBar;
    platform::Handle<platform::Text> startLevelText;
    platform::Handle<platform::Text> gameLevelText;
    platform::Handle<platform::Text> gameLevelNumberText;
    platform::Handle<platform::Text> gameLevelNumberTextCustomProgressBar;
    platform::Handle<platform::Text> gameNextLevelNumberTextCustomProgressBar;  // optional
    static constexpr int kPreloadedMessages = 8;
    platform::TemplateRef messageWorld;
    platform::TemplateRef messageCoinWorld;
    platform::TemplateRef messageUI;
    // Parent and reference rectangle of screen messages.
    platform::Handle<platform::SceneObject> UIMessagePoint;
    // The debug panel is shown; also lets this handler's warnings through.
    bool debugMode = false;

    void ShowGameUI();
    void DisableStartPanel();
    void ShowSuccessUI();
    void ShowFailUI();
    // The displays only ever move forward.
    void SetProgress(float amount);
    void UpdateLevelInfo(int levelNumber);

    // Button handlers, bound by the content.
    void SettingsMenu();
    void ToggleDebug();
    // The developer's inspector of a window run (the debug panel's button).
    void ToggleInspector();
    void Continue();
    void ToBase();

    // A message in the world at position, drifting by the offset moveTo.
    void DisplayWorldMessage(const glm::vec3& position, const std::string& message, bool lookAtCamera,
                             const glm::vec3& moveTo, float size, float life, float moveTime,
                             float scaleInTime, float scaleOutTime);
    // The same with the coin template; its end position is reported to the game manager.
    platform::Handle<platform::SceneObject> DisplayWorldCoinMessage(
        const glm::vec3& position, const std::string& message, bool lookAtCamera, const glm::vec3& moveTo,
        float size, float life, float moveTime, float scaleInTime, float scaleOutTime);
    // A screen message under the message point; position and moveTo are fractions of its rectangle.
    void DisplayUIMessage(const glm::vec3& position, const std::string& message, const glm::vec3& moveTo,
                          float size, float life, float moveTime, float scaleInTime, float scaleOutTime);
    // A screen message that stays at the message point.
    void DisplayUIMessage(const std::string& message, float size, float life, float moveTime,
                          float scaleInTime, float scaleOutTime);
    // Removes the messages made under the message point.
    void ClearUIMessages();

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    void CheckDebug();
    // The stored sound and vibration settings take effect at once, even while the settings
    // panel that holds their toggles is closed.
    void ApplyStoredSettings();
    platform::SceneObject* CopyWorldMessage(const platform::TemplateRef& what, const glm::vec3& position,
                                            const std::string& message, bool lookAtCamera,
                                            const glm::vec3& moveTo, float size, float life, float moveTime,
                                            float scaleInTime, float scaleOutTime);
    void NoLevelManager();
};

}  // namespace game
