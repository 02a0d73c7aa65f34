/*
 * Owns the mesh of the running scene and answers path and nearest-point questions on it through
 * Detour. BuildForScene gathers the shapes and calls Build, which loads a kept mesh or makes a new
 * one, wraps it in a Query and installs that once all steps have succeeded. A null query_ means
 * there is no mesh, and Clear pairs that state with a reason. Collider changes only raise a flag;
 * StepAgents acts on it before agents move, so many changes in one step cost a single rebuild.
 * Registered agents hear of each new or dropped mesh through MeshChanged.
 */
#include "platform/navigation/Navigation.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdio>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavSceneShapes.h"
#include "platform/navigation/NavShape.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {
// A route over more polygons than this is cut off before the destination's polygon, so FindPath
// reports no path.
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxCorners = 64;
// The node pool is sized when the query is made. A findPath search that exhausts it ends partial
// and counts as no path.
constexpr int kSearchNodes = 2048;
}  // namespace

// The mesh and a query over it, with buffers kept between plans so planning allocates nothing.
struct Navigation::Query {
    // Declared before query so that it is destroyed after it: the Detour query keeps a pointer to
    // this mesh.
    NavMeshPtr mesh;
    struct QueryFree {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    // Detour's default filter accepts polygons that have at least one flag set.
    dtQueryFilter filter;
    int polygons = 0;
    glm::vec3 searchExtents{2.0f};
    // Scratch space for FindPath, overwritten by each search, so one Query serves one search at a
    // time.
    dtPolyRef path[kMaxPathPolygons];
    float straight[kMaxCorners * 3];

    // The extents are half sizes of the search box. Detour reports success with a zero reference
    // when the box holds no polygon, so callers must test the returned reference and not rely on
    // onMesh alone.
    dtPolyRef Nearest(const glm::vec3& point, const glm::vec3& extents, glm::vec3* onMesh) const {
        dtPolyRef ref = 0;
        float nearest[3] = {point.x, point.y, point.z};
        if (dtStatusFailed(query->findNearestPoly(&point.x, &extents.x, &filter, &ref, nearest)))
            return 0;
        if (onMesh)
            *onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
        return ref;
    }
};

namespace {
// Meshes are kept beside the save, so a test's or a player's own folder holds its own.
std::filesystem::path CacheFolder(const Engine& engine) {
    const std::filesystem::path& data = engine.config().dataDir;
    return data.empty() ? std::filesystem::path() : data / "navmesh";
}
}  // namespace

Navigation::Navigation(Engine& engine) : engine_(engine), cache_(CacheFolder(engine)) {}

Navigation::~Navigation() {
    PC_ASSERT(agents_.empty(),
              "Navigation outlived by its agents: destroy the world before the engine's navigation.");
}

bool Navigation::HasMesh() const {
    return query_ != nullptr;
}

int Navigation::polygonCount() const {
    return query_ ? query_->polygons : 0;
}

// The mesh, the reason and the warning flag are settled before the agents are told, so an agent
// that looks back from MeshChanged sees the final state.
void Navigation::Clear(std::string reason) {
    query_.reset();
    unavailableReason_ = std::move(reason);
    toldAgentsStand_ = false;
    for (NavAgent* agent : agents_)
        agent->MeshChanged();
}

bool Navigation::Build(std::span<const NavShape> shapes, const NavBuildSettings& settings,
                       std::string* failure) {
    std::string why;
    // Failures go through Clear, so the former mesh is dropped as well. Agents then stand instead
    // of walking on a layout that no longer holds.
    auto fail = [&] {
        if (failure)
            *failure = why;
        Clear(why);
        return false;
    };
    const std::uint64_t key = NavMeshCache::KeyOf(shapes, settings);
    std::shared_ptr<const NavMeshCache::Entry> kept = cache_.Find(key);
    // A kept entry that does not load leaves mesh null and falls through to a fresh build.
    NavMeshPtr mesh = kept ? LoadNavMesh(kept->bytes, &why) : nullptr;
    lastBuildKept_ = mesh != nullptr;
    if (!mesh) {
        NavMeshStats stats;
        NavMeshCache::Entry built;
        built.bytes = BuildNavMeshData(shapes, settings, &stats, &why, &builtTiles_);
        built.polygons = stats.polygons;
        mesh = built.bytes.empty() ? nullptr : LoadNavMesh(built.bytes, &why);
        if (!mesh)
            return fail();
        // Stored only after the bytes have proved loadable. The entry is moved away here, so it is
        // looked up again for its polygon count.
        cache_.Store(key, std::move(built));
        kept = cache_.Find(key);
    }
    auto query = std::make_unique<Query>();
    query->query.reset(dtAllocNavMeshQuery());
    if (!query->query || dtStatusFailed(query->query->init(mesh.get(), kSearchNodes))) {
        why = "Detour could not make a path query";
        return fail();
    }
    // Moving the owner leaves the mesh at the same address, so the pointer given to init stays
    // valid.
    query->mesh = std::move(mesh);
    query->polygons = kept ? kept->polygons : 0;
    // Snapping reaches a little into obstacles (a destination in a wall) and down from an
    // object's pivot to the floor.
    const float across = std::max(2.0f, 4.0f * settings.agentRadius);
    // With agentRadius 0.4, agentHeight 2.0 and maxClimb 0.4 the box reaches 2 sideways (4 * 0.4
    // is only 1.6) and 2.4 up and down.
    query->searchExtents = glm::vec3(across, settings.agentHeight + settings.maxClimb, across);
    query_ = std::move(query);
    unavailableReason_.clear();
    toldAgentsStand_ = false;
    for (NavAgent* agent : agents_)
        agent->MeshChanged();
    return true;
}

void Navigation::BuildForScene() {
    // Lowered before the work starts, so a request raised while the agents are being told survives
    // until the next step.
    rebuildRequested_ = false;
    const std::string& scene = engine_.scenes().activeSceneName();
    const std::optional<NavBuildSettings>& settings = engine_.content().navigation();
    if (!settings) {
        Clear("the project file has no \"navigation\" block");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<NavShape> shapes = CollectStaticShapes(engine_.world(), *settings);
    std::string why;
    // Obstacles alone give nothing to walk on. Testing here saves a pointless build and lets the
    // message name the walkable layers.
    const bool anyFloor = std::any_of(shapes.begin(), shapes.end(), [](const NavShape& shape) {
        return shape.surface == NavSurface::Walkable;
    });
    if (!anyFloor) {
        why = "no static solid collider on the walkable layers";
        const LayerTable& layers = engine_.content().layers();
        std::string names;
        for (int layer = 0; layer < LayerTable::kCount; ++layer) {
            if (settings->walkable.Contains(layer) && !layers.NameOf(layer).empty())
                names += (names.empty() ? "" : ", ") + layers.NameOf(layer);
        }
        why += " (" + names + ")";
        // Build is skipped on this branch, so the old mesh has to be dropped here; a failing Build
        // clears it by itself.
        Clear(why);
    } else if (Build(shapes, *settings, &why)) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        char timing[32];
        std::snprintf(timing, sizeof timing, "%.1f", ms);
        Log::Info("[navigation] " + scene + ": mesh of " + std::to_string(polygonCount()) +
                  " polygons from " + std::to_string(shapes.size()) + " static colliders in " + timing +
                  " ms" + (lastBuildKept_ ? " (kept from an earlier build)" : ""));
        return;
    }
    // A scene without agents (the boot scene) has nothing to lose without a mesh.
    const std::string line = "[navigation] " + scene + ": no navigation mesh (" + why + "); agents stand";
    if (agents_.empty())
        Log::Info(line);
    else
        Log::Warning(line);
    // The warning above already spoke for the agents present, so NoteAgentWithoutMesh stays quiet.
    // With no agents the flag stays false and the first one to ask later still gets its warning.
    // This must follow Clear, which resets the flag.
    toldAgentsStand_ = !agents_.empty();
}

// Snaps both ends to the mesh, finds a corridor of polygons by a ray or else by a search, and
// pulls a line tight through it. The corners are emptied first, so a false result leaves none
// behind.
bool Navigation::FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) {
    corners.clear();
    if (!query_)
        return false;
    Query& q = *query_;
    glm::vec3 from;
    glm::vec3 to;
    const dtPolyRef startRef = q.Nearest(start, q.searchExtents, &from);
    const dtPolyRef endRef = q.Nearest(end, q.searchExtents, &to);
    if (!startRef || !endRef)
        return false;
    int count = 0;
    // Nothing in the way: the straight line. The search goes by the middles of polygon edges,
    // which on open ground of large polygons can bend a path that needs no bend.
    float hit = 0.0f;
    float hitNormal[3];
    const dtStatus straight = q.query->raycast(startRef, &from.x, &to.x, &q.filter, &hit, hitNormal, q.path,
                                               &count, kMaxPathPolygons);
    // Detour sets hit to FLT_MAX when the ray meets no wall. The last polygon is compared too,
    // because the ray ignores height and could end on a floor above or below the destination.
    if (dtStatusFailed(straight) || hit != FLT_MAX || count == 0 || q.path[count - 1] != endRef) {
        const dtStatus status =
            q.query->findPath(startRef, endRef, &from.x, &to.x, &q.filter, q.path, &count, kMaxPathPolygons);
        // A partial path ends where the search gave up, not at the destination: that is no path.
        if (dtStatusFailed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT) || count == 0 ||
            q.path[count - 1] != endRef)
            return false;
    }
    int cornerCount = 0;
    if (dtStatusFailed(q.query->findStraightPath(&from.x, &to.x, q.path, count, q.straight, nullptr, nullptr,
                                                 &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    // Room for the maximum at once, so a vector reused by the caller does not grow again on later
    // paths.
    corners.reserve(static_cast<std::size_t>(kMaxCorners));
    for (int i = 0; i < cornerCount; ++i)
        corners.emplace_back(q.straight[3 * i], q.straight[3 * i + 1], q.straight[3 * i + 2]);
    return true;
}

bool Navigation::NearestPoint(const glm::vec3& point, float range, glm::vec3* onMesh) {
    // Written as a negation so that a NaN range is refused along with zero and negative ones.
    if (!query_ || !(range > 0.0f))
        return false;
    glm::vec3 found;
    // The search box reaches further at its corners than range: with range 1 a corner is about
    // 1.73 away. The length test cuts the box down to a sphere.
    if (!query_->Nearest(point, glm::vec3(range), &found) || glm::length(found - point) > range)
        return false;
    if (onMesh)
        *onMesh = found;
    return true;
}

void Navigation::NoteColliderChange(const Collider& collider) {
    // A rebuild already requested will take this change in too, so the remaining checks are
    // skipped.
    if (rebuildRequested_ || collider.isTrigger)
        return;
    const std::optional<NavBuildSettings>& settings = engine_.content().navigation();
    if (!settings)
        return;
    const int layer = collider.object().layer();
    if (!settings->walkable.Contains(layer) && !settings->obstacles.Contains(layer))
        return;
    // A body moves its colliders: they are no floor or obstacle. Asked of the objects rather than
    // of the physics world, which a body being destroyed (or not yet joined) has left.
    for (const SceneObject* at = &collider.object(); at; at = at->parent()) {
        for (const auto& component : at->components()) {
            if (dynamic_cast<const RigidBody*>(component.get()))
                return;
        }
    }
    RequestRebuild();
}

void Navigation::StepAgents(float deltaTime) {
    // The rebuild comes first so that the agents step on the changed layout.
    if (rebuildRequested_)
        BuildForScene();
    // An index stays usable if a Step adds an agent and the vector reallocates, where an iterator
    // would not.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->Step(deltaTime);
}

// Adding an agent twice has no effect, so it is not stepped twice.
void Navigation::AddAgent(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void Navigation::RemoveAgent(NavAgent& agent) {
    std::erase(agents_, &agent);
}

// Build and Clear lower the flag, which allows one more warning for each new state of the mesh.
void Navigation::NoteAgentWithoutMesh(const NavAgent& agent) {
    if (toldAgentsStand_)
        return;
    toldAgentsStand_ = true;
    Log::Warning("[navigation] " + engine_.scenes().activeSceneName() + ": " + agent.object().name() +
                 " cannot walk: no navigation mesh (" + unavailableReason_ + ")");
}

}  // namespace platform
