/*
 * Projects a world position through the main camera, creates a label from the template under this
 * component's object, places it at that point and starts its pop. Callers reach the component
 * through the static `instance`, which holds the one created last.
 */
#include "game/ui/WorldPosCanvasText.h"

#include "game/ui/PopText.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void WorldPosCanvasText::Describe(platform::TypeBuilder<WorldPosCanvasText>& type) {
    type.Field("textTemplate", &WorldPosCanvasText::textTemplate);
}

void WorldPosCanvasText::OnCreated() {
    instance = this;
}

platform::SceneObject* WorldPosCanvasText::CreateText(const glm::vec3& worldPos, const std::string& text) {
    const platform::Camera* camera = platform::Camera::Main(world());
    if (!textTemplate || !camera)
        return nullptr;
    glm::vec3 point = camera->WorldToScreenPoint(worldPos);
    // Added after projection, so the gap stays 50 pixels at any distance from the camera.
    point.x += kOffsetPixels;
    platform::SceneObject* label = world().Instantiate(textTemplate, &object());
    if (!label)
        return nullptr;
    // A template without a RectTransform or a Text is still shown and returned; only that step is
    // skipped.
    if (auto* rect = label->GetComponent<platform::RectTransform>())
        rect->SetScreenPosition({point.x, point.y});
    if (auto* shown = label->GetComponentInChildren<platform::Text>(true))
        shown->text = text.empty() ? "+1" : text;
    PopText(engine().tweens(), *label, 0.2f);
    return label;
}

}  // namespace game
