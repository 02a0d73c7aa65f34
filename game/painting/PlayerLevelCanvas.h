#pragma once
// The small floating "Lvl N" label over the player: it follows the player, turns its face to
// the camera, and goes when the player's object is switched off.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PlayerLevelCanvas : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerLevelCanvas";
    static void Describe(platform::TypeBuilder<PlayerLevelCanvas>& type);

    // Share of the remaining turn towards the camera per frame.
    static constexpr float kTurn = 0.3f;

    platform::Handle<platform::SceneObject> follow;
    platform::Handle<platform::Text> levelText;

    // Starts following whom at the label's present offset, detached from its parent.
    void Ready(platform::SceneObject* whom);
    // "Lvl " and the stored "Player_level" counted from 1.
    void UpdateText();

    const glm::vec3& offset() const { return offset_; }

protected:
    void OnAfterFrame() override;

private:
    glm::vec3 offset_{0.0f};
};

}  // namespace game
