#pragma once
// The on-screen joystick: a 2D direction of length 0 to 1 (x right, y up the screen). It reads
// the engine's input every frame: the direction a keyboard, gamepad or script asks for, or the
// on-screen stick that the window build draws where a finger goes down outside the interface.

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

class VirtualJoystick final : public Component {
public:
    static constexpr std::string_view kTypeName = "VirtualJoystick";
    static void Describe(TypeBuilder<VirtualJoystick>& type);

    float handleRange = 1.0f;  // how far the handle may travel, in radii of the stick
    float deadZone = 0.0f;     // lengths below it read as zero

    glm::vec2 Direction() const { return direction_; }
    // Centres the stick and forgets the touch that drives it, until a new one begins.
    void Reset();

protected:
    void OnFrame() override;

private:
    glm::vec2 direction_{0.0f};
    int touchId_ = -1;
    glm::vec2 touchOrigin_{0.0f};
};

}  // namespace platform
