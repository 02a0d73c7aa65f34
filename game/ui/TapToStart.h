#pragma once
// Starts the level on a tap anywhere that is not on a button, unless the settings menu is open.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class TapToStart : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TapToStart";
    static void Describe(platform::TypeBuilder<TapToStart>& type);

    // Taps in the first moments after a load are the tap that loaded it (a button on the last scene).
    static constexpr float kGuardSeconds = 0.1f;

    // While it is active, taps do not start the level.
    platform::Handle<platform::SceneObject> SettingsMenu;

protected:
    void OnFrame() override;

private:
    // Whether the first finger went down in this frame (also when it was lifted in the same frame).
    bool FirstTouchWentDown();

    int heldFirstTouchId_ = -1;  // the first finger if it was still down last frame, else -1
};

}  // namespace game
