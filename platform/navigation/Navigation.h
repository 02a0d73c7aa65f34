#pragma once
// The navigation mesh of the running scene, built with Recast when a scene has loaded from its
// static colliders: colliders on the walkable layers are floors, the others on the obstacle
// layers are cut out. A scene whose mesh cannot be built logs why and runs without navigation
// (agents then stand still). Paths come from Detour.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

struct NavBuildSettings {
    LayerMask walkable{0};  // from the project's "navigation" block
    LayerMask obstacles{0};
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float cellSize = 0.2f;
};

class Navigation {
public:
    virtual ~Navigation() = default;
    virtual bool HasMesh() const = 0;
    // Corners from start to end along the mesh (start and end snapped onto it); false without a path.
    virtual bool FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) = 0;
    // The nearest point on the mesh within `range`; false when there is none.
    virtual bool NearestPoint(const glm::vec3& point, float range, glm::vec3* onMesh) = 0;
};

}  // namespace platform
