/*
 * Turns the keys, touches and directions fed during a frame into the state that the game reads.
 * BeginFrame has to run before the frame's events are fed, as it clears presses and releases and
 * resets touch phases and deltas. Touches sit in a vector with byId_ holding their indices, and
 * both must change together. Directions are limited to length 1 when set, and joystickDirection
 * chooses between the sources when read.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/devices/MoveDirection.h"

namespace platform {

void Input::BeginFrame() {
    pressed_.clear();
    released_.clear();
    auto gone = [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    };
    // Ids go first, while touches_ still shows which touches have ended.
    for (const Touch& touch : touches_) {
        if (gone(touch))
            byId_.erase(touch.id);
    }
    std::erase_if(touches_, gone);
    // The ids left keep their entries (so a steady frame allocates nothing); only places move.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& touch = touches_[i];
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
        // The entry exists, as TouchDown adds id and touch together.
        byId_.find(touch.id)->second = i;
    }
}

void Input::PressKey(const std::string& key) {
    // A key already held inserts nothing, so repeats give no new press.
    if (held_.insert(key).second)
        pressed_.insert(key);
}

void Input::ReleaseKey(const std::string& key) {
    // A key pressed and released within one frame is in both sets.
    if (held_.erase(key) > 0)
        released_.insert(key);
}

namespace {

glm::vec2 AtMostOne(glm::vec2 direction) {
    if (std::isnan(direction.x) || std::isnan(direction.y))
        return glm::vec2(0.0f);
    // Brought to the unit square first: the length of a huge push would overflow to infinity and
    // read as no push at all.
    const float largest = std::max(std::abs(direction.x), std::abs(direction.y));
    // (3e38, 3e38) becomes (1, 1) here, then about (0.71, 0.71) below. Infinite axes become 1 or
    // -1 and finite ones 0, since infinity divided by infinity is NaN.
    if (largest > 1.0f)
        direction = std::isinf(largest)
                        ? glm::vec2(std::isinf(direction.x) ? std::copysign(1.0f, direction.x) : 0.0f,
                                    std::isinf(direction.y) ? std::copysign(1.0f, direction.y) : 0.0f)
                        : direction / largest;
    const float length = glm::length(direction);
    return length > 1.0f ? direction / length : direction;
}

}  // namespace

void Input::SetJoystick(glm::vec2 direction) {
    joystick_ = AtMostOne(direction);
}

void Input::SetDeviceDirection(glm::vec2 direction) {
    deviceDirection_ = AtMostOne(direction);
}

glm::vec2 Input::joystickDirection() const {
    if (deviceDirection_ != glm::vec2(0.0f))
        return deviceDirection_;
    MoveKeys keys;
    keys.left = GetKey("A") || GetKey("Left");
    keys.right = GetKey("D") || GetKey("Right");
    keys.up = GetKey("W") || GetKey("Up");
    keys.down = GetKey("S") || GetKey("Down");
    const glm::vec2 fromKeys = KeyboardDirection(keys);
    return fromKeys != glm::vec2(0.0f) ? fromKeys : joystick_;
}

Touch* Input::Find(int id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &touches_[it->second];
}

void Input::TouchDown(int id, glm::vec2 position) {
    if (Touch* existing = Find(id)) {
        existing->phase = TouchPhase::Began;
        existing->position = position;
        return;
    }
    byId_[id] = touches_.size();
    touches_.push_back({id, TouchPhase::Began, position, glm::vec2(0.0f)});
}

void Input::TouchMove(int id, glm::vec2 position) {
    Touch* touch = Find(id);
    if (!touch)
        return;
    // Deltas add up: moves from 10 to 14 to 20 give 10.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // Began outlasts moves in the same frame, so the game still sees the touch start.
    if (touch->phase != TouchPhase::Began)
        touch->phase = TouchPhase::Moved;
}

void Input::TouchUp(int id, glm::vec2 position) {
    Touch* touch = Find(id);
    if (!touch)
        return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    touch->phase = TouchPhase::Ended;
}

}  // namespace platform
