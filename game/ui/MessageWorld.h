#pragma once
// A floating text in the world: it grows in, drifts by an offset, faces the camera and shrinks
// away. A coin message reports where it vanished, so the coin stream of a money award can go on
// from there.

#include <cstddef>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class MessageWorld : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "MessageWorld";
    static void Describe(platform::TypeBuilder<MessageWorld>& type);

    platform::Handle<platform::Text> messageText;
    float scale = 0.0f;

    // Starts the message's life: every tween begins at once. moveTo is an offset from where the
    // message is now; it lives (life - scaleInTime) + scaleOutTime seconds.
    void SetMessage(const std::string& message, const glm::vec3& moveTo, float size, float life,
                    float moveTime, float scaleInTime, float scaleOutTime, bool lookAtCamera);
    void isCoinMessage() { updateCoinLastPoint = true; }

    bool lookAtCamera() const { return lookAtCam; }

protected:
    void OnCreated() override;
    void OnAfterFrame() override;

private:
    static constexpr std::size_t kMessageRoom = 64;  // characters; longer messages grow it once
    void Die();

    bool lookAtCam = false;
    bool updateCoinLastPoint = false;
};

}  // namespace game
