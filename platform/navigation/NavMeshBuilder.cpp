#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/Assert.h"
#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavShape.h"

namespace platform {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// A larger scene gets coarser cells rather than a grid that takes seconds to build.
constexpr int kMaxCellsPerSide = 2048;
constexpr unsigned short kWalkFlag = 1;  // Detour skips polygons without a flag the filter includes

// Keeps Recast's last error for the log line.
class RecastContext final : public rcContext {
public:
    RecastContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && length > 0)
            lastError.assign(message, static_cast<std::size_t>(length));
    }
};

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A shape's inside test, prepared once: Recast only rasterizes surfaces, so the floor under a
// block (or inside a tall platform) would read as a walkable pocket unless it is cleared.
struct Solid {
    NavShape::Kind kind = NavShape::Kind::Box;
    glm::vec3 center{0.0f};
    glm::mat3 toLocal{1.0f};
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Contains(const glm::vec3& p) const {
        switch (kind) {
            case NavShape::Kind::Box: {
                const glm::vec3 local = toLocal * (p - center);
                return std::abs(local.x) < 1.0f && std::abs(local.y) < 1.0f && std::abs(local.z) < 1.0f;
            }
            case NavShape::Kind::Sphere:
            case NavShape::Kind::Capsule: {
                const glm::vec3 ab = b - a;
                const float lengthSquared = glm::dot(ab, ab);
                const float t = lengthSquared > 1e-12f
                                    ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f)
                                    : 0.0f;
                const glm::vec3 d = p - (a + ab * t);
                return glm::dot(d, d) < radius * radius;
            }
        }
        return false;
    }
};

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Marks spans whose standing space (probe above the floor) lies inside a solid as not walkable.
void ClearInsideSolids(rcCompactHeightfield& chf, const std::vector<Solid>& solids, float probe) {
    const float cs = chf.cs;
    const float ch = chf.ch;
    for (const Solid& solid : solids) {
        const int x0 = std::max(0, static_cast<int>(std::floor((solid.min.x - chf.bmin[0]) / cs)));
        const int x1 =
            std::min(chf.width - 1, static_cast<int>(std::floor((solid.max.x - chf.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((solid.min.z - chf.bmin[2]) / cs)));
        const int z1 =
            std::min(chf.height - 1, static_cast<int>(std::floor((solid.max.z - chf.bmin[2]) / cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const rcCompactCell& cell = chf.cells[x + z * chf.width];
                for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                    if (chf.areas[i] == RC_NULL_AREA)
                        continue;
                    const glm::vec3 standing(chf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs,
                                             chf.bmin[1] + static_cast<float>(chf.spans[i].y) * ch + probe,
                                             chf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs);
                    if (solid.Contains(standing))
                        chf.areas[i] = RC_NULL_AREA;
                }
            }
        }
    }
}

}  // namespace

std::vector<unsigned char> BuildNavMeshData(std::span<const NavShape> shapes,
                                            const NavBuildSettings& settings, NavMeshStats* stats,
                                            std::string* failure) {
    PC_ASSERT(
        settings.agentRadius > 0.0f && settings.agentHeight > 0.0f && settings.cellSize > 0.0f &&
            settings.cellHeight > 0.0f && settings.maxClimb >= 0.0f,
        "Navigation build settings need a positive agent radius, agent height, cell size and cell height.");
    auto fail = [failure](std::string why) {
        if (failure)
            *failure = std::move(why);
        return std::vector<unsigned char>();
    };
    if (stats)
        *stats = NavMeshStats();

    // Surfaces as a triangle soup; upward faces of floors are walkable, everything else blocks.
    std::vector<glm::vec3> triangles;
    std::vector<unsigned char> areas;
    std::vector<Solid> solids;
    glm::vec3 floorMin(INFINITY);
    glm::vec3 floorMax(-INFINITY);
    bool anyFloorShape = false;
    const float minUp = std::cos(glm::radians(std::clamp(settings.maxSlope, 0.0f, 89.0f)));
    std::vector<glm::vec3> shapeTriangles;
    for (const NavShape& shape : shapes) {
        shapeTriangles.clear();
        shape.AppendTriangles(shapeTriangles);
        if (shapeTriangles.empty() || !std::all_of(shapeTriangles.begin(), shapeTriangles.end(), IsFinite))
            continue;
        const bool floor = shape.surface == NavSurface::Walkable;
        anyFloorShape = anyFloorShape || floor;
        Solid solid;
        solid.kind = shape.kind;
        solid.min = glm::vec3(INFINITY);
        solid.max = glm::vec3(-INFINITY);
        for (std::size_t i = 0; i < shapeTriangles.size(); i += 3) {
            const glm::vec3 normal = glm::cross(shapeTriangles[i + 1] - shapeTriangles[i],
                                                shapeTriangles[i + 2] - shapeTriangles[i]);
            const bool up = normal.y >= minUp * glm::length(normal);
            areas.push_back(floor && up ? RC_WALKABLE_AREA : RC_NULL_AREA);
            for (std::size_t k = i; k < i + 3; ++k) {
                solid.min = glm::min(solid.min, shapeTriangles[k]);
                solid.max = glm::max(solid.max, shapeTriangles[k]);
                if (floor && up) {
                    floorMin = glm::min(floorMin, shapeTriangles[k]);
                    floorMax = glm::max(floorMax, shapeTriangles[k]);
                }
            }
        }
        triangles.insert(triangles.end(), shapeTriangles.begin(), shapeTriangles.end());
        solid.center = shape.center;
        solid.a = shape.segmentA;
        solid.b = shape.segmentB;
        solid.radius = shape.radius;
        if (shape.kind == NavShape::Kind::Box) {
            if (std::abs(glm::determinant(shape.halfAxes)) <= 1e-12f)
                continue;  // a flat box has no inside
            solid.toLocal = glm::inverse(shape.halfAxes);
        }
        solids.push_back(solid);
    }
    if (!anyFloorShape)
        return fail("no walkable shape");
    if (!(floorMin.x <= floorMax.x))
        return fail("the walkable shapes have no surface flat enough to walk on (steeper than " +
                    std::to_string(static_cast<int>(settings.maxSlope)) + " degrees)");

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    const float widest = std::max(floorMax.x - floorMin.x, floorMax.z - floorMin.z);
    if (widest / config.cs > static_cast<float>(kMaxCellsPerSide))
        config.cs = widest / static_cast<float>(kMaxCellsPerSide);
    config.walkableSlopeAngle = settings.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 16;     // cells; smaller islands are noise
    config.mergeRegionArea = 400;  // cells
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    const glm::vec3 boundsMin = floorMin - glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 boundsMax = floorMax + glm::vec3(0.0f, settings.agentHeight + settings.maxClimb, 0.0f);
    for (int i = 0; i < 3; ++i) {
        config.bmin[i] = boundsMin[i];
        config.bmax[i] = boundsMax[i];
    }
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    config.width = std::max(config.width, 1);
    config.height = std::max(config.height, 1);
    if (stats) {
        stats->cellsX = config.width;
        stats->cellsZ = config.height;
    }

    RecastContext context;
    auto recastFailed = [&](const char* step) {
        std::string why = std::string("Recast could not ") + step;
        if (!context.lastError.empty())
            why += ": " + context.lastError;
        return fail(std::move(why));
    };

    std::unique_ptr<rcHeightfield, HeightfieldFree> solidField(rcAllocHeightfield());
    if (!solidField || !rcCreateHeightfield(&context, *solidField, config.width, config.height, config.bmin,
                                            config.bmax, config.cs, config.ch))
        return recastFailed("make the height field");
    std::vector<float> soup;
    soup.reserve(triangles.size() * 3);
    for (const glm::vec3& v : triangles)
        soup.insert(soup.end(), {v.x, v.y, v.z});
    if (!rcRasterizeTriangles(&context, soup.data(), areas.data(), static_cast<int>(areas.size()),
                              *solidField, config.walkableClimb))
        return recastFailed("rasterize the shapes");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solidField);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solidField);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solidField);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                               *solidField, *compact))
        return recastFailed("compact the height field");
    solidField.reset();
    const float probe = std::clamp(settings.maxClimb, 2.0f * config.ch, 0.5f * settings.agentHeight);
    ClearInsideSolids(*compact, solids, probe);
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact))
        return recastFailed("keep the agent's radius from the edges");
    // Watershed regions: the tidiest polygons and a steady cost (layer partitioning was as fast
    // with a dozen walls and six times slower with forty).
    if (!rcBuildDistanceField(&context, *compact))
        return recastFailed("build the distance field");
    if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
        return recastFailed("build regions");

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return recastFailed("trace contours");
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
        return recastFailed("build polygons");
    if (polygons->npolys == 0) {
        return fail("no walkable area is left once the agent's radius (" +
                    std::to_string(settings.agentRadius) + " m) is kept from edges and obstacles");
    }
    if (polygons->nverts >= 0xffff)
        return fail("the mesh has too many vertices for one tile; use a coarser cellSize");
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail))
        return recastFailed("build the detail mesh");
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    for (int i = 0; i < 3; ++i) {
        params.bmin[i] = polygons->bmin[i];
        params.bmax[i] = polygons->bmax[i];
    }
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("Detour could not make the mesh data");
    std::vector<unsigned char> bytes(data, data + dataSize);
    dtFree(data);
    if (stats)
        stats->polygons = polygons->npolys;
    return bytes;
}

NavMeshPtr LoadNavMesh(std::span<const unsigned char> bytes, std::string* failure) {
    auto fail = [failure](std::string why) {
        if (failure)
            *failure = std::move(why);
        return NavMeshPtr();
    };
    if (bytes.empty())
        return fail("no mesh data");
    // Detour keeps the tile's memory and frees it with the mesh: it must be its own allocation.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    if (!data)
        return fail("Detour could not allocate the mesh data");
    std::copy(bytes.begin(), bytes.end(), data);
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return fail("Detour could not allocate the mesh");
    }
    if (dtStatusFailed(mesh->init(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour could not load the mesh data");
    }
    return mesh;
}

NavMeshPtr BuildNavMesh(std::span<const NavShape> shapes, const NavBuildSettings& settings,
                        NavMeshStats* stats, std::string* failure) {
    const std::vector<unsigned char> bytes = BuildNavMeshData(shapes, settings, stats, failure);
    if (bytes.empty())
        return NavMeshPtr();
    return LoadNavMesh(bytes, failure);
}

}  // namespace platform
