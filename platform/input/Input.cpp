#include "platform/input/Input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/devices/MoveDirection.h"

namespace platform {

void Input::BeginFrame() {
    pressed_.clear();
    released_.clear();
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
}

void Input::PressKey(const std::string& key) {
    if (held_.insert(key).second)
        pressed_.insert(key);
}

void Input::ReleaseKey(const std::string& key) {
    if (held_.erase(key) > 0)
        released_.insert(key);
}

namespace {

glm::vec2 AtMostOne(glm::vec2 direction) {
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
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::TouchDown(int id, glm::vec2 position) {
    if (Touch* existing = Find(id)) {
        existing->phase = TouchPhase::Began;
        existing->position = position;
        return;
    }
    touches_.push_back({id, TouchPhase::Began, position, glm::vec2(0.0f)});
}

void Input::TouchMove(int id, glm::vec2 position) {
    Touch* touch = Find(id);
    if (!touch)
        return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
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
