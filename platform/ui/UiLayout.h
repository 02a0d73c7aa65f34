#pragma once
// How interface rectangles map to the screen; shared by the layout queries, the interface
// system and the drawing. Private to platform/ui.

#include <optional>
#include <type_traits>

#include <glm/vec2.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Camera;
class Canvas;
struct Screen;

// The object's component of an interface type, found by its type record instead of a cast:
// the interface's walks ask every object for several of them every frame.
template <class T>
T* Own(const SceneObject& object) {
    static_assert(std::is_final_v<T>, "Own<T>() matches the exact type, so it takes final classes only.");
    const TypeInfo& type = TypeOf<T>();
    for (const auto& component : object.components()) {
        if (&component->type() == &type && !component->IsBeingDestroyed())
            return static_cast<T*>(component.get());
    }
    return nullptr;
}

// The same, when it is enabled on an active object (what draws and takes input).
template <class T>
T* OwnEnabled(const SceneObject& object) {
    T* found = Own<T>(object);
    return found && found->IsActiveAndEnabled() ? found : nullptr;
}

// An element's place: its own rectangle in local units (the pivot is the local origin) and the
// mapping of local units to screen pixels, which carries the canvas scale and every scale above.
struct UiFrame {
    glm::vec2 origin{0.0f};         // screen pixels of the local origin
    glm::vec2 pixelsPerUnit{1.0f};  // per axis
    glm::vec2 localMin{0.0f};
    glm::vec2 localMax{0.0f};

    glm::vec2 ToScreen(glm::vec2 local) const { return origin + pixelsPerUnit * local; }
    ScreenRect Screen() const;
    glm::vec2 Size() const { return localMax - localMin; }
};

// The outermost canvas at or above the object, or nullptr.
Canvas* RootCanvasOf(const SceneObject& object);
// A canvas's own frame; none for a world-space canvas behind the camera or without one.
std::optional<UiFrame> CanvasFrame(const Canvas& canvas, const Screen& screen, const Camera* camera);
// Where an element's pivot sits in its parent's frame, in the parent's local units.
glm::vec2 AnchorReference(const UiFrame& parent, const RectTransform& rect);
// A child's frame inside its parent's.
UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child);
// Walks from the root canvas down to the object; none outside a canvas.
std::optional<UiFrame> FrameOf(const SceneObject& object);

}  // namespace platform
