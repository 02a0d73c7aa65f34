/*
 * Keeps a toggle, its display and the matching engine setting in step with one stored integer.
 * CheckStoredSetting is the single path from the store to isOpen, the cross, the label and then
 * audio or haptics. It runs on first activation, so a saved choice takes effect then, and again
 * after Click has written the opposite value.
 */
#include "game/ui/UIStoredSettingButton.h"

#include "game/services/Essentials.h"
#include "game/services/VibrationHandler.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace game {

void UIStoredSettingButton::Describe(platform::TypeBuilder<UIStoredSettingButton>& type) {
    type.Field("settingKey", &UIStoredSettingButton::settingKey)
        .Field("cross", &UIStoredSettingButton::cross)
        .Field("textEnabled", &UIStoredSettingButton::textEnabled)
        .Field("textDisabled", &UIStoredSettingButton::textDisabled)
        .Field("settingsText", &UIStoredSettingButton::settingsText)
        .Field("settingType", &UIStoredSettingButton::settingType)
        .Operation("CheckStoredSetting", &UIStoredSettingButton::CheckStoredSetting);
}

void UIStoredSettingButton::OnFirstActive() {
    CheckStoredSetting();
    // The listener holds a handle rather than a bare pointer, so a press after this component is
    // gone does nothing.
    if (platform::Button* button = object().GetComponent<platform::Button>())
        button->onClick.AddListener([self = platform::Handle<UIStoredSettingButton>(this)] {
            if (self)
                self->Click();
        });
    else
        platform::Log::Error("[ui] " + object().name() + ": the settings toggle has no Button to press");
}

void UIStoredSettingButton::CheckStoredSetting() {
    if (settingKey.empty()) {
        platform::Log::Error("[ui] " + object().name() + ": the settings toggle has no settingKey");
        return;
    }
    // An absent key reads as 1, hence on; any value other than 0 also counts as on.
    isOpen = store().GetInt(settingKey, 1) != 0;
    // Switches the whole object that carries the image, not just the image.
    if (cross)
        cross->object().SetActive(!isOpen);
    if (settingsText)
        settingsText->text = isOpen ? textEnabled : textDisabled;

    switch (settingType) {
        case SettingType::SOUND:
            engine().audio().SetMuted(!isOpen);
            break;
        case SettingType::VIBRATION:
            // The handler rereads "VibrateOn" and switches the haptics; without one, switch them here.
            if (VibrationHandler* handler = VibrationHandler::instance.get())
                handler->CheckPreferenceChange();
            else
                engine().haptics().SetEnabled(isOpen);
            break;
    }
}

void UIStoredSettingButton::Click() {
    // Without a key there is nothing to write under; CheckStoredSetting reports that case.
    if (settingKey.empty())
        return;
    // Must come before CheckStoredSetting, which rereads the store and would otherwise apply the
    // old value again.
    store().SetInt(settingKey, isOpen ? 0 : 1);
    // A failed save is only logged; the steps below still run.
    if (!store().Save())
        platform::Log::Error("[store] the " + settingKey + " setting could not be saved to the device");
    CheckStoredSetting();
    // Comes last so that, for the vibration toggle, the new setting has been applied before this
    // pulse is requested.
    Essentials::Vibrate(HapticTypes::Selection);
}

}  // namespace game
