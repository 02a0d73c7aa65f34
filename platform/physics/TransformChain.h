#pragma once
// Poses without scale (what Bullet places), and the chain of local transforms from an object up
// to its root as last seen: comparing a chain is much cheaper than building world matrices, and
// tells a move from a change of parent. Private to platform/physics.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

class SceneObject;

namespace physics_detail {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
Pose operator*(const Pose& a, const Pose& b);
Pose Inverse(const Pose& pose);
// Equal up to float noise (a child's pose relative to its moving body is recomputed each step).
bool Near(const Pose& a, const Pose& b);

struct ChainLink {
    const SceneObject* object = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
using Chain = std::vector<ChainLink>;

enum class ChainChange { None, Moved, Reparented };
ChainChange Compare(const SceneObject& object, const Chain& chain);
// Reuses the chain's storage: no allocation once it has held as many links.
void Capture(const SceneObject& object, Chain& chain);

// "House/Wall 1", for log lines.
std::string PathOf(const SceneObject& object);

}  // namespace physics_detail
}  // namespace platform
