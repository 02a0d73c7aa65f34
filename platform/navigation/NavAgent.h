#pragma once
// A navigation-mesh agent: it plans a path to its destination on the scene's navigation mesh
// and steers along it with its speed and acceleration. With updatePosition off it only
// computes its velocity and the game moves the object with it.

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

class NavAgent final : public Component {
public:
    static constexpr std::string_view kTypeName = "NavAgent";
    static void Describe(TypeBuilder<NavAgent>& type);

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second, when it turns its object
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path (only when the destination changed noticeably since the last plan, so calling
    // it every step stays cheap). False when no path exists; the agent then stands.
    bool SetDestination(const glm::vec3& destination);
    glm::vec3 destination() const;
    bool hasPath() const;
    // The point on the path the agent heads for now (the next corner).
    glm::vec3 steeringTarget() const;
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    float remainingDistance() const;
    void ResetPath();
    // Moves the agent's own idea of where it is (and its object) without a path.
    void Warp(const glm::vec3& position);
};

}  // namespace platform
