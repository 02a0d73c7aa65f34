/*
 * Turns the world's colliders into world-space shapes for the mesh build. A collider must first be
 * solid and free of a body, then its layer decides between floor, obstacle and being left out.
 * What remains is converted by its concrete type through its object's world matrix: boxes keep the
 * full affine frame, while spheres and capsules reduce it to lengths because their shapes hold a
 * single radius.
 */
#include "platform/navigation/NavSceneShapes.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/navigation/NavBuildSettings.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

std::vector<NavShape> CollectStaticShapes(const World& world, const NavBuildSettings& settings) {
    std::vector<NavShape> shapes;
    for (const Collider* collider : world.FindAll<Collider>()) {
        // Triggers (purchase zones, pick-ups) are walked through; bodies move.
        if (collider->isTrigger || collider->attachedRigidBody())
            continue;
        const int layer = collider->object().layer();
        NavSurface surface = NavSurface::Walkable;
        // Walkable is asked first, which is what makes a layer in both masks a floor.
        if (settings.walkable.Contains(layer))
            surface = NavSurface::Walkable;
        else if (settings.obstacles.Contains(layer))
            surface = NavSurface::Obstacle;
        else
            continue;
        // The object's whole frame, parents' rotation and scale included.
        const glm::mat4 toWorld = collider->object().LocalToWorld();
        // Each column is a local axis in world space, and its length is the scale along that axis.
        const glm::mat3 frame(toWorld);
        const glm::vec3 center(toWorld * glm::vec4(collider->center, 1.0f));
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            glm::mat3 halfAxes;
            for (int i = 0; i < 3; ++i)
                halfAxes[i] = frame[i] * (box->size[i] * 0.5f);
            shapes.push_back(NavShape::Box(surface, center, halfAxes));
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
            // The largest scale wins, so radius 0.5 under scale (1, 2, 1) becomes 1.0 and encloses
            // the stretched sphere.
            const float scale =
                std::max({glm::length(frame[0]), glm::length(frame[1]), glm::length(frame[2])});
            shapes.push_back(NavShape::Sphere(surface, center, sphere->radius * scale));
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
            const int along = std::clamp(capsule->direction, 0, 2);
            const glm::vec3 axis = frame[along];
            float across = 0.0f;
            for (int i = 0; i < 3; ++i) {
                if (i != along)
                    across = std::max(across, glm::length(frame[i]));
            }
            const float radius = capsule->radius * across;
            const float axisLength = glm::length(axis);
            // The height includes both caps: height 2 and radius 0.5 at scale 1 give half 0.5, so
            // the ends lie 1 apart. A capsule shorter than its diameter clamps to 0 and becomes a
            // sphere.
            const float half = std::max(0.0f, capsule->height * axisLength * 0.5f - radius);
            const glm::vec3 unit = axisLength > 0.0f ? axis / axisLength : glm::vec3(0.0f, 1.0f, 0.0f);
            shapes.push_back(NavShape::Capsule(surface, center - unit * half, center + unit * half, radius));
        }
    }
    return shapes;
}

}  // namespace platform
