/*
 * Moves the camera object along its own forward axis once, at creation, by an amount taken from
 * how the screen's height-to-width ratio compares with the reference's.
 */
#include "game/camera/PerspCamScaler.h"

#include <algorithm>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void PerspCamScaler::Describe(platform::TypeBuilder<PerspCamScaler>& type) {
    type.Field("baseSize", &PerspCamScaler::baseSize)
        .Field("maxRatio", &PerspCamScaler::maxRatio, 0.0f, 100.0f)
        .Field("minRatio", &PerspCamScaler::minRatio, 0.0f, 100.0f)
        .Field("shiftCo", &PerspCamScaler::shiftCo, -1000.0f, 1000.0f);
}

float PerspCamScaler::AspectFactor(glm::vec2 screen, glm::vec2 base, float minRatio, float maxRatio) {
    // A degenerate size (a minimised window, an unset reference) leaves the camera alone.
    if (!(screen.x > 0.0f && screen.y > 0.0f && base.x > 0.0f && base.y > 0.0f))
        return 1.0f;
    // A 1080x2400 screen against the 540x960 reference gives 2.222 / 1.778 = 1.25, which the
    // default maxRatio then cuts to 1.1.
    const float r = (screen.y / screen.x) / (base.y / base.x);
    // std::clamp needs its low bound no higher than its high one; if minRatio exceeds maxRatio,
    // the result is minRatio.
    return std::clamp(r, minRatio, std::max(minRatio, maxRatio));
}

void PerspCamScaler::OnCreated() {
    cam = object().GetComponent<platform::Camera>();
    width = static_cast<float>(engine().screen().width);
    height = static_cast<float>(engine().screen().height);
    const float r = AspectFactor({width, height}, baseSize, minRatio, maxRatio);
    platform::Log::Info("[camera] screen width " + std::to_string(static_cast<int>(width)));
    platform::SceneObject& self = object();
    // A factor of 1.1 with shiftCo 10 moves one unit backward; a factor below 1 turns the sign and
    // moves forward.
    self.SetPosition(self.position() + self.forward() * (-(r - 1.0f) * shiftCo));
}

}  // namespace game
