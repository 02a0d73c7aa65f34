#pragma once
// A navigation-mesh agent: it plans a path to its destination on the scene's navigation mesh
// and steers along it with its speed and acceleration. With updatePosition off it only
// computes its velocity and the game moves the object with it. Agents advance once per physics
// step, after the components' step hooks.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class Navigation;

class NavAgent final : public Component {
public:
    static constexpr std::string_view kTypeName = "NavAgent";
    static void Describe(TypeBuilder<NavAgent>& type);

    ~NavAgent() override;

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
    bool hasPath() const { return !corners_.empty(); }
    // The point on the path the agent heads for now (the next corner).
    glm::vec3 steeringTarget() const;
    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }
    // Along the path to its end; 0 without a path.
    float remainingDistance() const { return remaining_; }
    void ResetPath();
    // Moves the agent's own idea of where it is (and its object) without a path.
    void Warp(const glm::vec3& position);

    // Plans made since the agent was created (how often it re-planned).
    long long planCount() const { return planCount_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Navigation;

    void Step(float deltaTime);
    void MeshChanged();
    bool Plan(const glm::vec3& position);
    // How far the destination may move before the path is planned again.
    float ReplanDistance(const glm::vec3& position) const;
    float RemainingFrom(const glm::vec3& onMesh) const;
    void Turn(float deltaTime);

    Navigation* navigation_ = nullptr;
    std::vector<glm::vec3> corners_;  // from the start of the path to its end
    std::size_t corner_ = 0;          // the corner it heads for
    glm::vec3 destination_{0.0f};     // as asked
    glm::vec3 plannedFor_{0.0f};      // the destination of the last plan (made or failed)
    glm::vec3 velocity_{0.0f};
    float baseOffset_ = 0.0f;  // the object's pivot above the mesh, measured at the last plan
    float remaining_ = 0.0f;
    long long planCount_ = 0;
    bool hasDestination_ = false;
    bool planned_ = false;  // a plan was made or tried for plannedFor_
    bool replan_ = false;   // the mesh changed or the agent strayed: plan again at the next step
};

}  // namespace platform
