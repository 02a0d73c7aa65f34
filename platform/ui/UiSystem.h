#pragma once
// The interface of the running scene: it lays out the canvases, answers "is this pointer over
// an interface element" and turns taps on buttons into clicks. The engine runs it every frame
// after input is read (a touch over an element never reaches the joystick); the window build
// draws it after the world.
//
// A touch that begins on an interactable button and ends on the same button clicks it; while
// it is held over the button, the button reads as pressed. A touch on an interactable slider
// drags its value. The topmost element under a touch takes it: the button it belongs to is
// the nearest one at or above it.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Button;
class Canvas;
class Input;
class Slider;
class World;
struct Screen;

class UiSystem {
public:
    // Over any visible element that takes input (an image with raycastTarget, a button or an
    // interactable slider, in an active canvas whose groups block raycasts), as laid out at
    // the start of this frame. The layout of what takes input is worked out when first asked
    // for after the frame's start (by a touch or by one of these), not every frame.
    bool IsPointerOverUi(glm::vec2 screenPixels);
    // The same for a touch by id (the mouse is touch 0); false when there is no such touch.
    bool IsTouchOverUi(int touchId);

    // The active canvases that are not inside another one, bottom first.
    const std::vector<Canvas*>& CanvasesInOrder();

    // --- Engine side -------------------------------------------------------------------
    // Once per frame, after input is read: lays out, presses, drags and clicks.
    void Update(const Input& input, const Screen& screen, float unscaledDeltaTime);
    // False for a run that draws nothing: the buttons' press animation, which only changes how
    // they are drawn, is then left alone.
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Target {
        ScreenRect rect;
        Handle<Button> button;  // the button that takes a touch here, if any
        Handle<Slider> slider;
    };
    struct Tracked {
        int touchId = 0;
        Handle<Button> button;
        Handle<Slider> slider;
    };

    // One walk over the canvases: eases the buttons' press animation by `ease` (0: not at all),
    // and lays out what takes input when `targets` is set.
    void Walk(const Screen& screen, float ease, bool targets);
    const Target* TopTargetAt(glm::vec2 point);
    void Begin(int touchId, glm::vec2 point);
    void Track(Tracked& tracked, glm::vec2 point);
    void End(Tracked& tracked, glm::vec2 point);

    static constexpr std::size_t kCanvasRoom = 64;
    std::vector<Canvas*> registered_;  // in the order they became active
    std::vector<Canvas*> ordered_;
    std::vector<Target> targets_;  // in drawing order: later ones lie on top
    bool targetsFresh_ = false;    // laid out since the frame's start
    bool drawn_ = true;
    const Screen* screen_ = nullptr;  // the engine's, as of the last frame
    std::vector<Tracked> tracked_;
    std::vector<Handle<Button>> clicks_;
    const Input* input_ = nullptr;
};

}  // namespace platform
