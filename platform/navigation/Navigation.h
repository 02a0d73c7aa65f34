#pragma once
// The navigation mesh of the running scene, built with Recast when a scene has loaded from its
// static colliders: colliders on the walkable layers are floors, the others on the obstacle
// layers are cut out. A scene whose mesh cannot be built logs why and runs without navigation
// (agents then stand still). Paths come from Detour.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"

namespace platform {

class Collider;
class Engine;
class NavAgent;
struct NavShape;

class Navigation {
public:
    explicit Navigation(Engine& engine);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Replaces the mesh with one built from world-space shapes. False when nothing walkable
    // results; there is then no mesh and `failure` says why.
    bool Build(std::span<const NavShape> shapes, const NavBuildSettings& settings,
               std::string* failure = nullptr);
    // The running scene's mesh from its static colliders and the project's settings; logs the
    // reason when there is none. The scene manager calls it after every load.
    void BuildForScene();
    // Builds from the scene again before the next agents' step, for a layout that changed
    // after the load (an unlocked floor, a removed block).
    void RequestRebuild() { rebuildRequested_ = true; }
    bool rebuildRequested() const { return rebuildRequested_; }
    // A collider joined or left the world: a static solid one on the walkable or obstacle
    // layers changes the layout, so the mesh is built again before the next agents' step
    // (during a load the load's own build takes it in).
    void NoteColliderChange(const Collider& collider);
    void Clear(std::string reason);

    bool HasMesh() const;
    int polygonCount() const;
    // Why there is no mesh (empty while there is one).
    const std::string& unavailableReason() const { return unavailableReason_; }

    // Corners from start to end along the mesh (start and end snapped onto it); false without a path.
    bool FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners);
    // The nearest point on the mesh within `range`; false when there is none.
    bool NearestPoint(const glm::vec3& point, float range, glm::vec3* onMesh);

    // --- Engine side ----------------------------------------------------------------------
    // Once per physics step, after the components' step hooks: every enabled agent advances.
    void StepAgents(float deltaTime);

    // Drops the meshes kept in memory for this run, so that the next load reads its mesh from
    // disk or builds it (benchmarks of a first load).
    void ForgetKeptMeshes() { cache_.ForgetMemory(); }

private:
    friend class NavAgent;
    struct Query;

    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    // Said once per build, the first time an agent is asked to walk without a mesh.
    void NoteAgentWithoutMesh(const NavAgent& agent);

    Engine& engine_;
    NavMeshCache cache_;
    NavBuiltTiles builtTiles_;    // the last build's tiles, for a rebuild after a change
    bool lastBuildKept_ = false;  // the last mesh came from the cache
    std::unique_ptr<Query> query_;
    std::vector<NavAgent*> agents_;
    std::string unavailableReason_ = "no scene has been loaded";
    bool rebuildRequested_ = false;
    bool toldAgentsStand_ = false;
};

}  // namespace platform
