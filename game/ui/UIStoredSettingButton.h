#pragma once
// A settings toggle bound to one integer of the persistent store (1 on, 0 off, on when absent):
// the sound toggle mutes the game's audio, the vibration toggle switches the haptics.

#include <string>
#include <string_view>

#include "game/ui/SettingType.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UIStoredSettingButton : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIStoredSettingButton";
    static void Describe(platform::TypeBuilder<UIStoredSettingButton>& type);

    std::string settingKey;                   // "VibrateOn" for the vibration toggle
    platform::Handle<platform::Image> cross;  // shown while the setting is off
    bool isOpen = true;
    std::string textEnabled;
    std::string textDisabled;
    platform::Handle<platform::Text> settingsText;
    SettingType settingType = SettingType::SOUND;

    // Reads the stored value, shows it, and makes the game follow it.
    void CheckStoredSetting();

protected:
    void OnFirstActive() override;

private:
    void Click();
};

}  // namespace game
