#include "platform/ui/Canvas.h"

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("worldUnitsPerPixel", &Canvas::worldUnitsPerPixel);
}

float Canvas::ScaleFactor() const {
    const Camera* camera = renderMode == CanvasMode::WorldSpace ? Camera::Main(world()) : nullptr;
    const std::optional<UiFrame> frame = CanvasFrame(*this, engine().screen(), camera);
    return frame ? frame->pixelsPerUnit.y : 0.0f;
}

void Canvas::OnEnabled() {
    engine().ui().AddCanvas(*this);
}

void Canvas::OnDisabled() {
    engine().ui().RemoveCanvas(*this);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace platform
