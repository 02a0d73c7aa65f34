/*
 * Turns anchors, pivots and sizes into places on the screen, one UiFrame per object. CanvasFrame
 * makes the root frame, from the screen's height or from a camera projection, and ChildFrame
 * derives each frame below from its parent's. FrameOf joins the two for a single object: it climbs
 * to the root canvas, then works back down. No frame is cached here, so a result describes the
 * objects only as they were at the call.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// Product of the local scales up the chain; interface objects are not rotated.
glm::vec2 WorldScale(const SceneObject& object) {
    glm::vec2 scale(1.0f);
    for (const SceneObject* at = &object; at; at = at->parent())
        scale *= glm::vec2(at->localScale());
    return scale;
}

// The defaults serve an object without a RectTransform: anchors 0 to 1 and no size delta make it
// fill its parent's rectangle.
struct Placement {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
};

Placement PlacementOf(const SceneObject& object) {
    Placement placement;
    if (const auto* rect = Own<RectTransform>(object)) {
        placement.anchorMin = rect->anchorMin;
        placement.anchorMax = rect->anchorMax;
        placement.pivot = rect->pivot;
        placement.anchoredPosition = rect->anchoredPosition;
        placement.sizeDelta = rect->sizeDelta;
    }
    return placement;
}

// Returns the pivot's place between the anchor corners and sets `size`. With a parent from 0 to
// 800, anchors 0.25 and 0.75, pivot 0.5 and a size delta of 20, the corners are 200 and 600, the
// size 420 and the result 400. The anchored position is left to the caller.
glm::vec2 Reference(const UiFrame& parent, const Placement& placement, glm::vec2& size) {
    const glm::vec2 parentSize = parent.Size();
    const glm::vec2 cornerMin = parent.localMin + placement.anchorMin * parentSize;
    const glm::vec2 cornerMax = parent.localMin + placement.anchorMax * parentSize;
    size = cornerMax - cornerMin + placement.sizeDelta;
    return glm::mix(cornerMin, cornerMax, placement.pivot);
}

}  // namespace

ScreenRect UiFrame::Screen() const {
    const glm::vec2 a = ToScreen(localMin);
    const glm::vec2 b = ToScreen(localMax);
    // A negative scale swaps the corners, so they are sorted again per axis.
    return ScreenRect{glm::min(a, b), glm::max(a, b)};
}

Canvas* RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* at = &object; at; at = at->parent()) {
        // Keeps climbing after a match, so the outermost canvas wins and a nested one is laid out
        // as an ordinary child.
        if (auto* canvas = Own<Canvas>(*at))
            root = canvas;
    }
    return root;
}

std::optional<UiFrame> CanvasFrame(const Canvas& canvas, const Screen& screen, const Camera* camera) {
    const glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
    UiFrame frame;
    if (canvas.renderMode == CanvasMode::ScreenSpace) {
        // A 1920 by 1080 screen with a reference height of 720 gives a scale of 1.5 and a canvas
        // of 1280 by 720 units.
        const float scale = canvas.referenceHeight > 0.0f ? pixels.y / canvas.referenceHeight : 1.0f;
        frame.pixelsPerUnit = glm::vec2(scale);
        // A screen of zero height gives a zero scale; the canvas is then empty instead of dividing
        // by zero.
        frame.localMax = scale > 0.0f ? pixels / scale : glm::vec2(0.0f);
        return frame;
    }
    if (!camera)
        return std::nullopt;
    const glm::vec3 point = camera->WorldToScreenPoint(canvas.object().position());
    if (point.z <= camera->nearClipPlane)
        return std::nullopt;
    // Pixels per world unit at that distance, for the camera's vertical field of view.
    const float pixelsPerWorldUnit =
        pixels.y / (2.0f * point.z * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
    frame.origin = glm::vec2(point);
    // For example, 1080 pixels, a 60 degree field of view and a distance of 10 give about 93.5
    // pixels per world unit; at 0.01 world units per canvas pixel and scale 1, that is 0.935.
    frame.pixelsPerUnit = canvas.worldUnitsPerPixel * pixelsPerWorldUnit * WorldScale(canvas.object());
    const Placement placement = PlacementOf(canvas.object());
    // A world canvas has no parent rectangle to stretch over, so its size is the delta alone, and
    // nothing without a RectTransform.
    const glm::vec2 size = Own<RectTransform>(canvas.object()) ? placement.sizeDelta : glm::vec2(0);
    frame.localMin = -placement.pivot * size;
    frame.localMax = (1.0f - placement.pivot) * size;
    return frame;
}

glm::vec2 AnchorReference(const UiFrame& parent, const RectTransform& rect) {
    glm::vec2 size;
    Placement placement;
    placement.anchorMin = rect.anchorMin;
    placement.anchorMax = rect.anchorMax;
    placement.pivot = rect.pivot;
    return Reference(parent, placement, size);
}

UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child) {
    const Placement placement = PlacementOf(child);
    glm::vec2 size;
    const glm::vec2 pivotAt = Reference(parent, placement, size) + placement.anchoredPosition;
    UiFrame frame;
    frame.origin = parent.ToScreen(pivotAt);
    // The child's own scale enters only here, after its pivot was placed with the parent's
    // mapping, so scaling happens around the pivot.
    frame.pixelsPerUnit = parent.pixelsPerUnit * glm::vec2(child.localScale());
    frame.localMin = -placement.pivot * size;
    frame.localMax = (1.0f - placement.pivot) * size;
    return frame;
}

std::optional<UiFrame> FrameOf(const SceneObject& object) {
    const Canvas* root = RootCanvasOf(object);
    if (!root)
        return std::nullopt;
    const Engine& engine = object.world().engine();
    const Camera* camera =
        root->renderMode == CanvasMode::WorldSpace ? Camera::Main(object.world()) : nullptr;
    std::optional<UiFrame> frame = CanvasFrame(*root, engine.screen(), camera);
    if (!frame)
        return std::nullopt;
    // The chain below the root, top-down; interface trees are shallow.
    const SceneObject* chain[64];
    int depth = 0;
    // Collects from the object upwards and leaves out the root, whose frame is already known. For
    // the root itself the chain is empty and the canvas frame is returned as it is.
    for (const SceneObject* at = &object; at != &root->object(); at = at->parent()) {
        PC_ASSERT(depth < 64, "An interface tree is at most 64 objects deep: flatten the canvas's children.");
        chain[depth++] = at;
    }
    for (int i = depth - 1; i >= 0; --i)
        *frame = ChildFrame(*frame, *chain[i]);
    return frame;
}

}  // namespace platform
