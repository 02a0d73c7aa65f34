#pragma once
// Where the sun's shadow map looks: a square around the point the camera looks at, fixed in the
// sun's orientation and moved in whole texels so shadows do not shimmer as the camera follows.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform::gfx {

// The point on the ground (y = 0) the camera looks at, no farther than maxDistance; a camera
// looking level or up gives a point ahead of it at that height, then dropped to the ground.
glm::vec3 ShadowFocus(const glm::vec3& cameraPosition, const glm::vec3& cameraForward, float maxDistance);

// The sun's view-projection: an orthographic box of half-width `radius` around `focus`,
// looking along -towardsSun, deep enough for casters `radius` above the focus or more.
glm::mat4 SunViewProjection(const glm::vec3& focus, const glm::vec3& towardsSun, float radius, int mapSize);

}  // namespace platform::gfx
