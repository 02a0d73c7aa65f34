/*
 * Lists the canvas and group fields by name, with limits on the numeric ones, and keeps the
 * interface system's set of canvases in step with enabling: OnEnabled adds the canvas and
 * OnDisabled takes it out.
 */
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
        .Field("sortingOrder", &Canvas::sortingOrder, -32768, 32767)
        .Field("referenceHeight", &Canvas::referenceHeight, 1.0f, 100000.0f)
        .Field("worldUnitsPerPixel", &Canvas::worldUnitsPerPixel, 0.0f, 1000.0f);
}

float Canvas::ScaleFactor() const {
    // Only a world-space canvas needs the main camera, so a screen-space one passes null. When no
    // frame comes back the factor is 0, so check it before dividing.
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
    type.Field("alpha", &CanvasGroup::alpha, 0.0f, 1.0f)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace platform
