#pragma once
// A floating text on the screen canvas: it grows in, moves to a place in its parent's
// coordinates and shrinks away.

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

class MessageUI : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "MessageUI";
    static void Describe(platform::TypeBuilder<MessageUI>& type);

    platform::Handle<platform::Text> messageText;
    float scale = 0.0f;

    // position and moveTo are anchored positions in the parent (moveTo is a place, not an offset).
    void SetMessage(const glm::vec3& position, const std::string& message, const glm::vec3& moveTo,
                    float size, float life, float moveTime, float scaleInTime, float scaleOutTime);
};

}  // namespace game
