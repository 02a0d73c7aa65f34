#pragma once
// Pops a short text on the screen canvas beside the screen point of a world position.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class WorldPosCanvasText : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "WorldPosCanvasText";
    static void Describe(platform::TypeBuilder<WorldPosCanvasText>& type);

    static inline platform::Handle<WorldPosCanvasText> instance;
    // Pixels to the right of the point, so the text does not cover what earned it.
    static constexpr float kOffsetPixels = 50.0f;

    platform::TemplateRef textTemplate;  // a label

    // Shows text ("+1" when empty); the text's object, or none without a template or camera.
    platform::SceneObject* CreateText(const glm::vec3& worldPos, const std::string& text);

protected:
    void OnCreated() override;
};

}  // namespace game
