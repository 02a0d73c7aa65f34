#pragma once
// The interface of the running scene: it lays out the canvases, answers "is this pointer over
// an interface element" and turns taps on buttons into clicks. The engine runs it every frame
// after input is read (a touch over an element never reaches the joystick); the window build
// draws it after the world.

#include <glm/vec2.hpp>

namespace platform {

class UiSystem {
public:
    virtual ~UiSystem() = default;
    // Over any visible element that takes input (an image or button with raycastTarget, in an
    // active canvas whose groups block raycasts).
    virtual bool IsPointerOverUi(glm::vec2 screenPixels) const = 0;
    // The same for a touch by id (the mouse is touch 0).
    virtual bool IsTouchOverUi(int touchId) const = 0;
};

}  // namespace platform
