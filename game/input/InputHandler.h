#pragma once
// Turns the first touch on the screen into class-wide events once per frame: the finger's drag
// (scaled per axis) and the touch's state (started, held, released, idle). Other components
// listen to these instead of reading touches themselves.

#include <string_view>

#include <glm/vec2.hpp>

#include "game/input/InputState.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

using InputMovementHandler = platform::Event<glm::vec2>;
using InputStateHandler = platform::Event<>;

class InputHandler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "InputHandler";
    static void Describe(platform::TypeBuilder<InputHandler>& type);

    // The newest handler wins; each scene brings its own.
    static inline platform::Handle<InputHandler> instance;

    // Class-wide: they outlive the scene, so subscribers remove themselves. Within a frame
    // OnMove comes before the state event.
    static inline InputMovementHandler OnMove;
    static inline InputStateHandler OnIdle;
    static inline InputStateHandler OnStart;
    static inline InputStateHandler OnHold;
    static inline InputStateHandler OnRelease;

    float sensitivityHorizontal = 1.0f;  // per screen pixel
    float sensitivityVertical = 1.0f;
    // Where the first touch was in the last frame that had one, in screen pixels.
    glm::vec2 lastTouchPoint{0.0f};

    InputState state() const { return inputCounter; }
    glm::vec2 movement() const { return movement_; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    InputState inputCounter = InputState::NONE;
    glm::vec2 movement_{0.0f};
};

}  // namespace game
