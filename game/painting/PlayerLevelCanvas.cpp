/*
 * Keeps a level label floating at a fixed offset from the object it follows. Ready takes the
 * offset and detaches the label, after which the frame callback moves it, turns it and finally
 * removes it.
 */
#include "game/painting/PlayerLevelCanvas.h"

#include <string>

#include "game/flow/StoredInt.h"
#include "platform/camera/Camera.h"
#include "platform/core/Math.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void PlayerLevelCanvas::Describe(platform::TypeBuilder<PlayerLevelCanvas>& type) {
    type.Field("follow", &PlayerLevelCanvas::follow)
        .Field("levelText", &PlayerLevelCanvas::levelText)
        .Operation("UpdateText", &PlayerLevelCanvas::UpdateText);
}

void PlayerLevelCanvas::Ready(platform::SceneObject* whom) {
    follow = whom;
    // A label at height 3 over a player at height 1 keeps an offset of 2.
    if (whom)
        offset_ = object().position() - whom->position();
    object().SetParent(nullptr, true);
    UpdateText();
}

void PlayerLevelCanvas::UpdateText() {
    // Widening before the addition keeps the largest int from overflowing; a stored 0 reads "Lvl
    // 1".
    if (platform::Text* text = levelText.get())
        text->text =
            "Lvl " + std::to_string(static_cast<long long>(ReadStoredInt(store(), "Player_level", 0)) + 1);
}

void PlayerLevelCanvas::OnAfterFrame() {
    platform::SceneObject* followed = follow.get();
    if (!followed)
        return;
    object().SetPosition(followed->position() + offset_);
    if (const platform::Camera* camera = platform::Camera::Main(world())) {
        // Taken after the move, and pointing from the camera to the label, so the label's forward
        // axis turns away from the viewer.
        const glm::vec3 away = object().position() - camera->object().position();
        const glm::quat facing = platform::math::LookRotation(away, platform::math::kUp);
        object().SetRotation(platform::math::Slerp(object().rotation(), facing, kTurn));
    }
    if (!followed->activeSelf())
        world().Destroy(&object());
}

}  // namespace game
