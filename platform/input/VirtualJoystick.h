#pragma once
// The on-screen joystick: a 2D direction of length 0 to 1 (x right, y up the screen). It reads
// the engine's input every frame: the on-screen stick while a touch drives it, otherwise the
// direction a keyboard, gamepad or script asks for. The stick floats: it is centred where the
// touch began (the window build draws it there), and a touch drives it only if it began while
// the stick was free and not over the interface.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

class VirtualJoystick final : public Component {
public:
    static constexpr std::string_view kTypeName = "VirtualJoystick";
    static void Describe(TypeBuilder<VirtualJoystick>& type);

    float handleRange = 1.0f;   // how far the handle may travel, in radii of the stick
    float deadZone = 0.0f;      // lengths below it read as zero
    float radiusShare = 0.12f;  // the stick's radius as a share of the screen's shorter side

    glm::vec2 Direction() const { return direction_; }
    // Centres the stick and forgets the touch that drives it, until a new one begins.
    void Reset();

    // For drawing: a touch drives the stick; where it began and where the handle is (pixels).
    bool active() const { return touchId_ >= 0; }
    glm::vec2 origin() const { return origin_; }
    glm::vec2 handle() const { return handle_; }
    float radiusPixels() const;

protected:
    void OnFrame() override;

private:
    void Release();

    glm::vec2 direction_{0.0f};
    int touchId_ = -1;
    glm::vec2 origin_{0.0f};
    glm::vec2 handle_{0.0f};
    std::vector<int> ignored_;  // touches down at the last Reset
};

}  // namespace platform
