#pragma once
// Where the sun's shadow map looks: around the ground the camera sees, in a fixed orientation,
// its size kept in steps and its place moved in whole texels, so shadows neither shimmer nor
// breathe as the camera follows the player.

#include <array>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform::gfx {

// Where the rays through the four corners of the view meet the ground (y = 0), no farther than
// maxDistance from the camera; a ray that misses it or goes farther ends at maxDistance and is
// dropped to the ground. `inverseViewProjection` maps normalised device coordinates to the world.
std::array<glm::vec3, 4> VisibleGround(const glm::mat4& inverseViewProjection,
                                       const glm::vec3& cameraPosition, float maxDistance);

struct SunView {
    glm::mat4 viewProjection{1.0f};
    float texelSize = 0.0f;  // world units of one shadow-map texel
};

// The sun's orthographic view-projection covering every point given plus `margin` around them,
// looking along -towardsSun and deep enough for casters far above them.
SunView FitSunView(std::span<const glm::vec3> receivers, const glm::vec3& towardsSun, float margin,
                   int mapSize);

}  // namespace platform::gfx
