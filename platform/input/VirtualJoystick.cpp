/*
 * Turns the engine's touches into a stick direction once a frame. OnFrame drops a driving touch
 * that has ended, lets a newly begun one take the stick, then works out the direction from that
 * touch or, with none, from the input's own joystick direction. Reset and OnFrame share ignored_,
 * which keeps a touch already down at a reset from taking the stick.
 */
#include "platform/input/VirtualJoystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

namespace {

glm::vec2 ClampLength(glm::vec2 v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void VirtualJoystick::Describe(TypeBuilder<VirtualJoystick>& type) {
    type.Field("handleRange", &VirtualJoystick::handleRange, 0.0f, 10000.0f)
        .Field("deadZone", &VirtualJoystick::deadZone, 0.0f, 1.0f)
        .Field("radiusShare", &VirtualJoystick::radiusShare, 0.0f, 1.0f);
}

float VirtualJoystick::radiusPixels() const {
    const Screen& screen = engine().screen();
    // The floor of 1 keeps OnFrame's division by the radius defined on a screen of no size. A
    // share of 0.12 on a 1000 by 2000 screen gives 120 pixels.
    return std::max(1.0f, radiusShare * static_cast<float>(std::min(screen.width, screen.height)));
}

void VirtualJoystick::Release() {
    touchId_ = -1;
    handle_ = origin_;
}

void VirtualJoystick::Reset() {
    Release();
    direction_ = glm::vec2(0.0f);
    ignored_.clear();
    // This matters for a touch still in its Began phase at the reset: without the list OnFrame
    // would take it up again at once.
    for (const Touch& touch : engine().input().touches()) {
        if (!IsOver(touch.phase))
            ignored_.push_back(touch.id);
    }
}

void VirtualJoystick::OnFrame() {
    const Input& input = engine().input();
    const std::vector<Touch>& touches = input.touches();
    // A touch ignored since a reset stops being ignored once it has ended.
    std::erase_if(ignored_, [&touches](int id) {
        return std::none_of(touches.begin(), touches.end(),
                            [id](const Touch& touch) { return touch.id == id && !IsOver(touch.phase); });
    });

    const Touch* driving = nullptr;
    if (touchId_ >= 0) {
        for (const Touch& touch : touches) {
            if (touch.id == touchId_)
                driving = &touch;
        }
        if (!driving || IsOver(driving->phase)) {
            driving = nullptr;
            Release();
        }
    }
    if (touchId_ < 0) {
        for (const Touch& touch : touches) {
            // A touch that begins on the interface is the interface's.
            if (touch.phase != TouchPhase::Began ||
                std::find(ignored_.begin(), ignored_.end(), touch.id) != ignored_.end() ||
                engine().ui().IsTouchOverUi(touch.id))
                continue;
            touchId_ = touch.id;
            origin_ = touch.position;
            driving = &touch;
            break;
        }
    }

    glm::vec2 direction = input.joystickDirection();
    if (driving) {
        const float radius = radiusPixels();
        const glm::vec2 offset = driving->position - origin_;
        // handleRange limits the drawn handle, not the direction. With radius 100, offset (50, 0)
        // and handleRange 0.2, the handle stops at 20 pixels while the direction is 0.5 long.
        handle_ = origin_ + ClampLength(offset, radius * std::max(handleRange, 0.0f));
        direction = offset / radius;
    }
    direction = ClampLength(direction, 1.0f);
    // The cut does not rescale: with deadZone 0.25, length 0.24 gives zero and 0.25 stays 0.25.
    direction_ = glm::length(direction) < deadZone ? glm::vec2(0.0f) : direction;
}

}  // namespace platform
