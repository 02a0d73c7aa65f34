#pragma once
// Corrects a perspective camera's framing once, for the proportions of the screen: levels are
// laid out for a reference screen; on a relatively taller screen the camera is pulled back
// along its view, on a wider one pushed forward, so the same width of the scene stays in view.
// With shiftCo equal to the camera's distance to what it frames the width matches exactly
// there (between the clamps).

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class PerspCamScaler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PerspCamScaler";
    static void Describe(platform::TypeBuilder<PerspCamScaler>& type);

    glm::vec2 baseSize{540.0f, 960.0f};  // the reference screen, pixels
    float maxRatio = 1.1f;
    float minRatio = 0.1f;
    float shiftCo = 0.0f;  // world units per unit of the factor

    // The aspect factor for a screen: 1 for the reference proportions, above 1 for taller ones.
    static float AspectFactor(glm::vec2 screen, glm::vec2 baseSize, float minRatio, float maxRatio);

protected:
    // On creation, so a follow camera's measured offset (when first active) includes the shift.
    void OnCreated() override;

private:
    platform::Camera* cam = nullptr;
    float width = 0.0f;
    float height = 0.0f;
};

}  // namespace game
