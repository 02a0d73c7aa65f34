#pragma once
// The look of every scene: a bright sun from behind the camera's left shoulder, a soft sky and
// warm bounce light, and haze towards the horizon. Colours are display (sRGB) values.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace platform::gfx {

struct RenderLook {
    glm::vec3 towardsSun = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.55f));
    glm::vec3 sunColor{1.0f, 0.95f, 0.86f};
    float sunStrength = 0.9f;
    glm::vec3 skyLight{0.70f, 0.82f, 1.0f};      // ambient from above
    glm::vec3 groundLight{0.92f, 0.78f, 0.62f};  // warm bounce from below
    float ambientStrength = 0.5f;
    float rimStrength = 0.28f;
    float shadowStrength = 0.62f;  // how much of the sun a shadow takes away

    glm::vec3 skyTop{0.30f, 0.62f, 0.96f};
    glm::vec3 horizon{0.84f, 0.92f, 0.99f};
    glm::vec3 ground{0.96f, 0.84f, 0.66f};
    float fogDensity = 0.011f;  // per world unit; far things fade into the horizon colour
    float fogStart = 18.0f;

    // The sun's shadow covers this far around what the camera looks at.
    float shadowRadius = 22.0f;
};

}  // namespace platform::gfx
