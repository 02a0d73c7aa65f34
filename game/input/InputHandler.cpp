/*
 * Polls the touches once per frame, advances the touch state through NextInputState, then fires
 * OnMove and at most one state event. The state and movement are stored before anything fires, so
 * a listener that reads them through instance sees this frame's values.
 */
#include "game/input/InputHandler.h"

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
// Compared with a squared length, so it stands for a scaled drag of 0.00001.
constexpr float kMinSquaredMovement = 1e-10f;
}

void InputHandler::Describe(platform::TypeBuilder<InputHandler>& type) {
    type.Field("sensitivityHorizontal", &InputHandler::sensitivityHorizontal, -1000.0f, 1000.0f)
        .Field("sensitivityVertical", &InputHandler::sensitivityVertical, -1000.0f, 1000.0f);
}

void InputHandler::OnCreated() {
    instance = this;
}

void InputHandler::OnFirstActive() {
    inputCounter = InputState::NONE;
    movement_ = glm::vec2(0.0f);
}

void InputHandler::OnFrame() {
    movement_ = glm::vec2(0.0f);
    const platform::Input& input = engine().input();
    const bool touching = input.touchCount() > 0;
    // A tap seen in two frames gives STARTED, HOLD, RELEASE, then IDLE until the next touch.
    inputCounter = NextInputState(inputCounter, touching);
    if (touching) {
        // Only the first finger steers; a second one is ignored.
        const platform::Touch& touch = input.touches().front();
        movement_ = {touch.deltaPosition.x * sensitivityHorizontal,
                     touch.deltaPosition.y * sensitivityVertical};
        // Not reset without a touch, so OnRelease listeners can still read where the finger last
        // was.
        lastTouchPoint = touch.position;
    }

    if (glm::dot(movement_, movement_) >= kMinSquaredMovement)
        OnMove.Fire(movement_);

    switch (inputCounter) {
        case InputState::STARTED:
            OnStart.Fire();
            break;
        case InputState::HOLD:
            OnHold.Fire();
            break;
        case InputState::RELEASE:
            OnRelease.Fire();
            break;
        case InputState::IDLE:
            OnIdle.Fire();
            break;
        case InputState::NONE:
            break;
    }
}

}  // namespace game
