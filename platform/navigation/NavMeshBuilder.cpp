#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/geometric.hpp>
#include <glm/mat2x2.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/Assert.h"
#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavShape.h"

namespace platform {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// A larger scene gets coarser cells rather than a grid that takes seconds to build.
constexpr int kMaxCellsPerSide = 2048;
// Tiles of this many cells a side: small enough that most of a yard's open ground falls in tiles
// with nothing on them, large enough that the border each built tile rasterizes stays cheap.
constexpr int kTileCells = 32;
constexpr unsigned short kWalkFlag = 1;  // Detour skips polygons without a flag the filter includes
constexpr int kVertsPerPolygon = 6;
// Detour's 32-bit polygon references: tile and polygon indices share 22 bits, the rest is salt.
constexpr int kReferenceBits = 22;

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

// The top of a floor box that lies flat (one axis straight up, turned about y at most): a tile
// where it is the only shape within reach is open ground, made without Recast.
struct FlatTop {
    float y = 0.0f;
    float bottom = 0.0f;
    glm::vec2 center{0.0f};
    glm::mat2 toLocal{1.0f};  // across the ground to the top's own [-1, 1] square
    bool square = false;      // its sides run along x and z
    glm::vec2 min{0.0f};      // its bounds across
    glm::vec2 max{0.0f};

    bool Covers(const glm::vec2& p) const {
        const glm::vec2 local = toLocal * (p - center);
        return std::abs(local.x) <= 1.0f && std::abs(local.y) <= 1.0f;
    }
};

struct PreparedShape {
    std::size_t source = 0;  // index in the shapes given
    std::size_t firstTriangle = 0;
    std::size_t triangleCount = 0;
    glm::vec3 min{INFINITY};  // bounds of its surface
    glm::vec3 max{-INFINITY};
    bool floor = false;
    int solid = -1;  // index in Prepared::solids; none for a box without thickness
    bool flat = false;
    FlatTop top;
    // The lowest top of any column it stands in (an upright box's top, a ball's middle); minus
    // infinity for a shape whose columns Recast may top lower (a tilted one).
    float lowestTop = -INFINITY;
};

// The shapes once, as Recast wants them, with the bounds each tile picks its shapes by.
struct Prepared {
    std::vector<float> soup;  // three points of three floats per triangle
    std::vector<unsigned char> areas;
    std::vector<Solid> solids;
    std::vector<PreparedShape> shapes;
    glm::vec3 floorMin{INFINITY};
    glm::vec3 floorMax{-INFINITY};
    bool anyFloorShape = false;
};

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One of the box's axes points straight up and the other two lie level; `up` is that axis.
bool LiesFlat(const glm::mat3& halfAxes, int* up) {
    constexpr float kLevel = 1e-6f;  // of an axis's length
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& axis = halfAxes[i];
        const float length = glm::length(axis);
        if (!(length > 0.0f) || std::abs(axis.x) > kLevel * length || std::abs(axis.z) > kLevel * length)
            continue;
        *up = i;
        for (int j = 0; j < 3; ++j) {
            if (j != i && std::abs(halfAxes[j].y) > kLevel * glm::length(halfAxes[j]))
                return false;
        }
        return true;
    }
    return false;
}

Prepared Prepare(std::span<const NavShape> shapes, const NavBuildSettings& settings) {
    Prepared prepared;
    const float minUp = std::cos(glm::radians(std::clamp(settings.maxSlope, 0.0f, 89.0f)));
    std::vector<glm::vec3> triangles;
    for (std::size_t source = 0; source < shapes.size(); ++source) {
        const NavShape& shape = shapes[source];
        triangles.clear();
        shape.AppendTriangles(triangles);
        if (triangles.empty() || !std::all_of(triangles.begin(), triangles.end(), IsFinite))
            continue;
        PreparedShape prepShape;
        prepShape.source = source;
        prepShape.floor = shape.surface == NavSurface::Walkable;
        prepShape.firstTriangle = prepared.areas.size();
        prepShape.triangleCount = triangles.size() / 3;
        prepared.anyFloorShape = prepared.anyFloorShape || prepShape.floor;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const glm::vec3 normal =
                glm::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]);
            const bool up = normal.y >= minUp * glm::length(normal);
            prepared.areas.push_back(prepShape.floor && up ? RC_WALKABLE_AREA : RC_NULL_AREA);
            for (std::size_t k = i; k < i + 3; ++k) {
                prepShape.min = glm::min(prepShape.min, triangles[k]);
                prepShape.max = glm::max(prepShape.max, triangles[k]);
                if (prepShape.floor && up) {
                    prepared.floorMin = glm::min(prepared.floorMin, triangles[k]);
                    prepared.floorMax = glm::max(prepared.floorMax, triangles[k]);
                }
            }
        }
        for (const glm::vec3& v : triangles)
            prepared.soup.insert(prepared.soup.end(), {v.x, v.y, v.z});

        int up = 1;
        if (shape.kind == NavShape::Kind::Box && prepShape.floor && LiesFlat(shape.halfAxes, &up)) {
            int across[2] = {0, 0};
            for (int i = 0, n = 0; i < 3; ++i) {
                if (i != up)
                    across[n++] = i;
            }
            const glm::mat2 footprint(glm::vec2(shape.halfAxes[across[0]].x, shape.halfAxes[across[0]].z),
                                      glm::vec2(shape.halfAxes[across[1]].x, shape.halfAxes[across[1]].z));
            if (std::abs(glm::determinant(footprint)) > 1e-12f) {
                prepShape.flat = true;
                prepShape.top.y = shape.center.y + std::abs(shape.halfAxes[up].y);
                prepShape.top.bottom = shape.center.y - std::abs(shape.halfAxes[up].y);
                prepShape.top.center = glm::vec2(shape.center.x, shape.center.z);
                prepShape.top.toLocal = glm::inverse(footprint);
                prepShape.top.square = (footprint[0].x == 0.0f || footprint[0].y == 0.0f) &&
                                       (footprint[1].x == 0.0f || footprint[1].y == 0.0f);
                prepShape.top.min = glm::vec2(prepShape.min.x, prepShape.min.z);
                prepShape.top.max = glm::vec2(prepShape.max.x, prepShape.max.z);
            }
        }
        if (prepShape.flat) {
            prepShape.lowestTop = prepShape.top.y;
        } else if (shape.kind == NavShape::Kind::Sphere) {
            prepShape.lowestTop = shape.center.y;
        } else if (shape.kind == NavShape::Kind::Capsule && shape.segmentA.x == shape.segmentB.x &&
                   shape.segmentA.z == shape.segmentB.z) {
            prepShape.lowestTop = std::max(shape.segmentA.y, shape.segmentB.y);
        } else if (shape.kind == NavShape::Kind::Box && LiesFlat(shape.halfAxes, &up)) {
            prepShape.lowestTop = shape.center.y + std::abs(shape.halfAxes[up].y);
        }
        prepShape.lowestTop = std::max(prepShape.lowestTop, prepShape.min.y);  // a floating shape's bottom
        Solid solid;
        solid.kind = shape.kind;
        solid.min = prepShape.min;
        solid.max = prepShape.max;
        solid.center = shape.center;
        solid.a = shape.segmentA;
        solid.b = shape.segmentB;
        solid.radius = shape.radius;
        const bool hasInside =
            shape.kind != NavShape::Kind::Box || std::abs(glm::determinant(shape.halfAxes)) > 1e-12f;
        if (hasInside) {  // a flat box has none
            if (shape.kind == NavShape::Kind::Box)
                solid.toLocal = glm::inverse(shape.halfAxes);
            prepShape.solid = static_cast<int>(prepared.solids.size());
            prepared.solids.push_back(solid);
        }
        prepared.shapes.push_back(prepShape);
    }
    return prepared;
}

// Marks spans whose standing space (probe above the floor) lies inside a solid as not walkable.
void ClearInsideSolids(rcCompactHeightfield& chf, const Solid& solid, float probe) {
    const float cs = chf.cs;
    const float ch = chf.ch;
    const int x0 = std::max(0, static_cast<int>(std::floor((solid.min.x - chf.bmin[0]) / cs)));
    const int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((solid.max.x - chf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((solid.min.z - chf.bmin[2]) / cs)));
    const int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((solid.max.z - chf.bmin[2]) / cs)));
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

// What every tile shares: Recast's settings for a tile at (0, 0) and the grid of tiles.
struct TileGrid {
    rcConfig config{};
    glm::vec3 origin{0.0f};  // the corner of tile (0, 0), at the bottom of the build's height range
    float tileSize = 0.0f;   // metres a side
    int tilesX = 0;
    int tilesZ = 0;
    float probe = 0.0f;  // how far above a floor the inside of solids is tested
    float agentHeight = 0.0f;
    float agentRadius = 0.0f;
    float maxClimb = 0.0f;

    glm::vec2 TileMin(int x, int z) const {
        return glm::vec2(origin.x + static_cast<float>(x) * tileSize,
                         origin.z + static_cast<float>(z) * tileSize);
    }
};

std::vector<unsigned char> MakeTileData(dtNavMeshCreateParams& params, const TileGrid& grid, int x, int z) {
    params.walkableHeight = grid.agentHeight;
    params.walkableRadius = grid.agentRadius;
    params.walkableClimb = grid.maxClimb;
    params.cs = grid.config.cs;
    params.ch = grid.config.ch;
    params.tileX = x;
    params.tileY = z;
    params.tileLayer = 0;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return {};
    std::vector<unsigned char> bytes(data, data + dataSize);
    dtFree(data);
    return bytes;
}

// Cells of a tile, corner to corner: x0, z0, x1, z1.
using CellRect = std::array<int, 4>;

// The open ground of a tile whose only shape within reach is `top`: the whole tile, or where the
// ground ends in it, the ground kept from its edge as Recast keeps it (the edge cell, then the
// agent's radius). False when Recast must build the tile (a turned top that ends in reach).
bool OpenGroundCells(const FlatTop& top, const TileGrid& grid, int x, int z, CellRect& cells) {
    const int side = grid.config.tileSize;
    const glm::vec2 tileMin = grid.TileMin(x, z);
    const glm::vec2 reachMin =
        tileMin - glm::vec2(static_cast<float>(grid.config.borderSize) * grid.config.cs);
    const glm::vec2 reachMax = tileMin + glm::vec2(grid.tileSize) + (tileMin - reachMin);
    if (top.Covers(reachMin) && top.Covers(reachMax) && top.Covers({reachMin.x, reachMax.y}) &&
        top.Covers({reachMax.x, reachMin.y})) {
        cells = {0, 0, side, side};
        return true;
    }
    if (!top.square)
        return false;
    const float inset = static_cast<float>(grid.config.walkableRadius + 1) * grid.config.cs;
    const glm::vec2 from = (top.min + glm::vec2(inset) - tileMin) / grid.config.cs;
    const glm::vec2 to = (top.max - glm::vec2(inset) - tileMin) / grid.config.cs;
    // Rounded inwards, forgiving the float error of a side that falls on a cell's edge.
    constexpr float kOnEdge = 1e-3f;
    auto cell = [side](float at) { return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(side))); };
    cells = {cell(std::ceil(from.x - kOnEdge)), cell(std::ceil(from.y - kOnEdge)),
             cell(std::floor(to.x + kOnEdge)), cell(std::floor(to.y + kOnEdge))};
    return true;
}

// Open ground is one rectangle at the floor's height; its sides on the tile's edge are portals to
// the tile beside it, the others are the ground's edge.
std::vector<unsigned char> OpenGroundTile(const TileGrid& grid, int x, int z, float floorY,
                                          const CellRect& cells) {
    const auto side = grid.config.tileSize;
    // The height Recast gives a flat floor's span (at least a cell above its bottom), so the
    // portals meet built neighbours level.
    const auto height = static_cast<unsigned short>(
        std::clamp(std::floor((floorY - grid.origin.y) * (1.0f / grid.config.ch)) + 1.0f, 0.0f, 65535.0f));
    const auto x0 = static_cast<unsigned short>(cells[0]);
    const auto z0 = static_cast<unsigned short>(cells[1]);
    const auto x1 = static_cast<unsigned short>(cells[2]);
    const auto z1 = static_cast<unsigned short>(cells[3]);
    // Recast's order around a polygon, and its portal sides in that order: -x, +z, +x, -z.
    const unsigned short verts[] = {x0, height, z0, x0, height, z1, x1, height, z1, x1, height, z0};
    const bool portal[] = {cells[0] == 0, cells[3] == side, cells[2] == side, cells[1] == 0};
    unsigned short polys[2 * kVertsPerPolygon];
    std::fill(std::begin(polys), std::end(polys), RC_MESH_NULL_IDX);
    for (unsigned short i = 0; i < 4; ++i) {
        polys[i] = i;
        if (portal[i])
            polys[kVertsPerPolygon + i] = static_cast<unsigned short>(0x8000 | i);
    }
    unsigned char area = RC_WALKABLE_AREA;
    unsigned short flags = kWalkFlag;
    dtNavMeshCreateParams params{};
    params.verts = verts;
    params.vertCount = 4;
    params.polys = polys;
    params.polyAreas = &area;
    params.polyFlags = &flags;
    params.polyCount = 1;
    params.nvp = kVertsPerPolygon;
    const glm::vec2 min = grid.TileMin(x, z);
    params.bmin[0] = min.x;
    params.bmin[1] = grid.origin.y;
    params.bmin[2] = min.y;
    params.bmax[0] = min.x + grid.tileSize;
    params.bmax[1] = grid.config.bmax[1];
    params.bmax[2] = min.y + grid.tileSize;
    return MakeTileData(params, grid, x, z);
}

struct BuiltTile {
    std::vector<unsigned char> bytes;  // empty when the tile holds no walkable polygon
    int polygons = 0;
};

// A flat floor box along x and z, straight into the height field as one solid span per cell it
// covers: its two faces across a whole tile as triangles cost more than the rest of the tile.
bool AddFloorSpans(rcContext& context, rcHeightfield& field, const FlatTop& top, int mergeClimb) {
    const float ics = 1.0f / field.cs;
    const float ich = 1.0f / field.ch;
    const int x0 = std::max(0, static_cast<int>(std::floor((top.min.x - field.bmin[0]) * ics)));
    const int z0 = std::max(0, static_cast<int>(std::floor((top.min.y - field.bmin[2]) * ics)));
    const int x1 = std::min(field.width, static_cast<int>(std::ceil((top.max.x - field.bmin[0]) * ics)));
    const int z1 = std::min(field.height, static_cast<int>(std::ceil((top.max.y - field.bmin[2]) * ics)));
    const float height = field.bmax[1] - field.bmin[1];
    if (top.y < field.bmin[1] || top.bottom > field.bmax[1])
        return true;
    // Heights as Recast rounds a flat face: down at the bottom, a cell above the floor's own
    // cell at the top.
    const float bottom = std::clamp(top.bottom - field.bmin[1], 0.0f, height) * ich;
    const float up = std::clamp(top.y - field.bmin[1], 0.0f, height) * ich;
    const int spanMin = std::clamp(static_cast<int>(std::floor(bottom)), 0, RC_SPAN_MAX_HEIGHT);
    const int spanMax = std::clamp(static_cast<int>(std::floor(up)) + 1, spanMin + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z < z1; ++z) {
        for (int x = x0; x < x1; ++x) {
            if (!rcAddSpan(&context, field, x, z, static_cast<unsigned short>(spanMin),
                           static_cast<unsigned short>(spanMax), RC_WALKABLE_AREA, mergeClimb))
                return false;
        }
    }
    return true;
}

// One tile through Recast, from the shapes that reach into it or its border. On level ground (one
// flat floor under the whole tile and its border, and every obstacle rising above a step) no span
// can be a ledge and every polygon lies at the floor's height, so two steps are left out. False
// on a failure, which `why` tells.
bool RecastTile(const Prepared& prepared, const TileGrid& grid, int x, int z, const std::vector<int>& inside,
                bool level, BuiltTile& tile, std::string& why) {
    rcConfig config = grid.config;
    const glm::vec2 min = grid.TileMin(x, z);
    const float border = static_cast<float>(config.borderSize) * config.cs;
    config.bmin[0] = min.x - border;
    config.bmin[2] = min.y - border;
    config.bmax[0] = min.x + grid.tileSize + border;
    config.bmax[2] = min.y + grid.tileSize + border;

    RecastContext context;
    auto recastFailed = [&](const char* step) {
        why = std::string("Recast could not ") + step;
        if (!context.lastError.empty())
            why += ": " + context.lastError;
        return false;
    };
    std::unique_ptr<rcHeightfield, HeightfieldFree> solidField(rcAllocHeightfield());
    if (!solidField || !rcCreateHeightfield(&context, *solidField, config.width, config.height, config.bmin,
                                            config.bmax, config.cs, config.ch))
        return recastFailed("make the height field");
    for (const int index : inside) {
        const PreparedShape& shape = prepared.shapes[static_cast<std::size_t>(index)];
        if (shape.flat && shape.top.square) {
            if (!AddFloorSpans(context, *solidField, shape.top, config.walkableClimb))
                return recastFailed("rasterize the shapes");
        } else if (!rcRasterizeTriangles(&context, &prepared.soup[shape.firstTriangle * 9],
                                         &prepared.areas[shape.firstTriangle],
                                         static_cast<int>(shape.triangleCount), *solidField,
                                         config.walkableClimb))
            return recastFailed("rasterize the shapes");
    }
    if (!level) {
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solidField);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solidField);
    }
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solidField);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                               *solidField, *compact))
        return recastFailed("compact the height field");
    solidField.reset();
    for (const int index : inside) {
        const int solid = prepared.shapes[static_cast<std::size_t>(index)].solid;
        if (solid >= 0)
            ClearInsideSolids(*compact, prepared.solids[static_cast<std::size_t>(solid)], grid.probe);
    }
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact))
        return recastFailed("keep the agent's radius from the edges");
    // Monotone regions need no distance field: a third of a tile's cost less than watershed
    // regions. Their polygons are longer, but tiles bound them, and paths across a yard of trees
    // and a house came out as short (layer partitioning was six times slower with forty walls).
    if (!rcBuildRegionsMonotone(&context, *compact, config.borderSize, config.minRegionArea,
                                config.mergeRegionArea))
        return recastFailed("build regions");

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return recastFailed("trace contours");
    if (contours->nconts == 0)
        return true;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
        return recastFailed("build polygons");
    if (polygons->npolys == 0)
        return true;
    if (polygons->nverts >= 0xffff) {
        why = "a tile of the mesh has too many vertices; use a coarser cellSize";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail;
    if (!level) {
        detail.reset(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                              config.detailSampleMaxError, *detail))
            return recastFailed("build the detail mesh");
    }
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
    if (detail) {  // otherwise Detour makes the polygons their own detail
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
    }
    // The contours' bounds are the tile's own, its border taken off.
    for (int i = 0; i < 3; ++i) {
        params.bmin[i] = polygons->bmin[i];
        params.bmax[i] = polygons->bmax[i];
    }
    tile.bytes = MakeTileData(params, grid, x, z);
    if (tile.bytes.empty()) {
        why = "Detour could not make the mesh data";
        return false;
    }
    tile.polygons = polygons->npolys;
    return true;
}

// The mesh as bytes: this header, then each tile as its size (32 bits) and Detour's tile data.
struct TiledHeader {
    std::array<char, 4> magic = {'P', 'C', 'T', 'M'};
    std::int32_t version = 1;
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float tileSize = 0.0f;
    std::int32_t maxTiles = 0;
    std::int32_t maxPolygons = 0;
    std::int32_t tiles = 0;
};

int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

// The size Detour reads from a tile's header, so a damaged tile is refused before Detour reads
// past its end.
std::size_t ExpectedTileSize(const dtMeshHeader& h) {
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    if (std::any_of(std::begin(counts), std::end(counts), [](int n) { return n < 0 || n > (1 << 24); }))
        return 0;
    auto part = [](std::size_t each, int count) {
        return (each * static_cast<std::size_t>(count) + 3) & ~3ull;
    };
    return part(sizeof(dtMeshHeader), 1) + part(3 * sizeof(float), h.vertCount) +
           part(sizeof(dtPoly), h.polyCount) + part(sizeof(dtLink), h.maxLinkCount) +
           part(sizeof(dtPolyDetail), h.detailMeshCount) + part(3 * sizeof(float), h.detailVertCount) +
           part(4, h.detailTriCount) + part(sizeof(dtBVNode), h.bvNodeCount) +
           part(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

}  // namespace

std::vector<unsigned char> BuildNavMeshData(std::span<const NavShape> shapes,
                                            const NavBuildSettings& settings, NavMeshStats* stats,
                                            std::string* failure, NavBuiltTiles* reuse) {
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
    const Prepared prepared = Prepare(shapes, settings);
    if (!prepared.anyFloorShape)
        return fail("no walkable shape");
    const glm::vec3 floorMin = prepared.floorMin;
    const glm::vec3 floorMax = prepared.floorMax;
    if (!(floorMin.x <= floorMax.x))
        return fail("the walkable shapes have no surface flat enough to walk on (steeper than " +
                    std::to_string(static_cast<int>(settings.maxSlope)) + " degrees)");

    TileGrid grid;
    rcConfig& config = grid.config;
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
    // Under a cell: a simplified outline never cuts a whole cell off the traced one, so it stays
    // the agent's radius from obstacles (1.3 let a long edge come 0.15 m closer).
    config.maxSimplificationError = 0.9f;
    config.minRegionArea = 16;     // cells; smaller islands are noise
    config.mergeRegionArea = 400;  // cells
    config.maxVertsPerPoly = kVertsPerPolygon;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    // Each tile also rasterizes a border, so that what lies just beyond it erodes and joins alike.
    config.tileSize = kTileCells;
    config.borderSize = config.walkableRadius + 3;
    config.width = config.tileSize + 2 * config.borderSize;
    config.height = config.width;
    config.bmin[1] = floorMin.y - 1.0f;
    config.bmax[1] = floorMax.y + settings.agentHeight + settings.maxClimb;
    grid.origin = glm::vec3(floorMin.x, config.bmin[1], floorMin.z);
    grid.tileSize = static_cast<float>(config.tileSize) * config.cs;
    grid.tilesX = std::max(1, static_cast<int>(std::ceil((floorMax.x - floorMin.x) / grid.tileSize)));
    grid.tilesZ = std::max(1, static_cast<int>(std::ceil((floorMax.z - floorMin.z) / grid.tileSize)));
    grid.probe = std::clamp(settings.maxClimb, 2.0f * config.ch, 0.5f * settings.agentHeight);
    grid.agentHeight = settings.agentHeight;
    grid.agentRadius = settings.agentRadius;
    grid.maxClimb = settings.maxClimb;
    if (stats) {
        stats->cellsX = grid.tilesX * config.tileSize;
        stats->cellsZ = grid.tilesZ * config.tileSize;
    }
    const int tileBits = BitsFor(grid.tilesX * grid.tilesZ);
    if (tileBits > kReferenceBits - 6)
        return fail("the walkable area spans too many tiles; use a coarser cellSize");

    std::vector<std::pair<int, BuiltTile>> tiles;  // tile index (x + z * tilesX) and its mesh
    std::vector<int> inside;
    std::vector<NavShape> reach;
    NavBuiltTiles built;
    std::string why;
    int maxPolygons = 1;
    const float border = static_cast<float>(config.borderSize) * config.cs;
    for (int z = 0; z < grid.tilesZ; ++z) {
        for (int x = 0; x < grid.tilesX; ++x) {
            const glm::vec2 min = grid.TileMin(x, z) - glm::vec2(border);
            const glm::vec2 max = grid.TileMin(x, z) + glm::vec2(grid.tileSize + border);
            inside.clear();
            bool anyFloor = false;
            for (std::size_t i = 0; i < prepared.shapes.size(); ++i) {
                const PreparedShape& shape = prepared.shapes[i];
                if (shape.max.x < min.x || shape.min.x > max.x || shape.max.z < min.y ||
                    shape.min.z > max.y || shape.max.y < config.bmin[1] || shape.min.y > config.bmax[1])
                    continue;
                inside.push_back(static_cast<int>(i));
                anyFloor = anyFloor || shape.floor;
            }
            if (!anyFloor)
                continue;  // no ground here: no tile
            BuiltTile tile;
            const PreparedShape& only = prepared.shapes[static_cast<std::size_t>(inside.front())];
            CellRect cells;
            const PreparedShape* floor = nullptr;
            bool level = true;
            for (const int index : inside) {
                const PreparedShape& shape = prepared.shapes[static_cast<std::size_t>(index)];
                if (shape.floor)
                    level = level && !floor && shape.flat && shape.top.Covers(min) && shape.top.Covers(max) &&
                            shape.top.Covers({min.x, max.y}) && shape.top.Covers({max.x, min.y});
                floor = shape.floor ? &shape : floor;
            }
            for (const int index : inside) {
                const PreparedShape& shape = prepared.shapes[static_cast<std::size_t>(index)];
                level = level &&
                        (shape.floor || shape.lowestTop > floor->top.y + grid.maxClimb + 2.0f * config.ch);
            }
            if (inside.size() == 1 && only.flat && OpenGroundCells(only.top, grid, x, z, cells)) {
                if (cells[0] >= cells[2] || cells[1] >= cells[3])
                    continue;  // only the ground's edge reaches here
                tile.bytes = OpenGroundTile(grid, x, z, only.top.y, cells);
                tile.polygons = 1;
                if (tile.bytes.empty())
                    return fail("Detour could not make the mesh data");
                if (stats)
                    ++stats->openTiles;
            } else {
                // What the tile is built from: the shapes in its reach, the settings, and where it
                // lies (the grid starts at the floors' corner).
                reach.clear();
                for (const int index : inside)
                    reach.push_back(shapes[prepared.shapes[static_cast<std::size_t>(index)].source]);
                const float place[] = {static_cast<float>(x), static_cast<float>(z), grid.origin.x,
                                       grid.origin.y,         grid.origin.z,         config.cs,
                                       config.bmax[1]};
                const std::uint64_t key = NavMeshCache::KeyOf(reach, settings, place);
                const NavBuiltTiles::Tile* kept = nullptr;
                if (reuse) {
                    const auto found = reuse->byKey.find(key);
                    kept = found != reuse->byKey.end() ? &found->second : nullptr;
                }
                if (kept) {
                    tile.bytes = kept->bytes;
                    tile.polygons = kept->polygons;
                    if (stats)
                        ++stats->reusedTiles;
                } else if (!RecastTile(prepared, grid, x, z, inside, level, tile, why)) {
                    return fail(why);
                }
                if (reuse)
                    built.byKey[key] = {tile.bytes, tile.polygons};
            }
            if (tile.polygons == 0)
                continue;
            maxPolygons = std::max(maxPolygons, tile.polygons);
            tiles.emplace_back(x + z * grid.tilesX, std::move(tile));
        }
    }
    if (tiles.empty()) {
        return fail("no walkable area is left once the agent's radius (" +
                    std::to_string(settings.agentRadius) + " m) is kept from edges and obstacles");
    }
    if (tileBits + BitsFor(maxPolygons) > kReferenceBits)
        return fail("the mesh has too many polygons; use a coarser cellSize");

    TiledHeader header;
    for (int i = 0; i < 3; ++i)
        header.origin[i] = grid.origin[i];
    header.tileSize = grid.tileSize;
    header.maxTiles = grid.tilesX * grid.tilesZ;
    header.maxPolygons = maxPolygons;
    header.tiles = static_cast<std::int32_t>(tiles.size());
    std::size_t total = sizeof header;
    for (const auto& [index, tile] : tiles)
        total += sizeof(std::uint32_t) + tile.bytes.size();
    std::vector<unsigned char> bytes(total);
    unsigned char* at = bytes.data();
    std::memcpy(at, &header, sizeof header);
    at += sizeof header;
    int polygonCount = 0;
    for (const auto& [index, tile] : tiles) {
        const auto size = static_cast<std::uint32_t>(tile.bytes.size());
        std::memcpy(at, &size, sizeof size);
        at += sizeof size;
        std::memcpy(at, tile.bytes.data(), size);
        at += size;
        polygonCount += tile.polygons;
    }
    if (stats) {
        stats->polygons = polygonCount;
        stats->tiles = static_cast<int>(tiles.size());
    }
    if (reuse)
        *reuse = std::move(built);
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
    TiledHeader header;
    const TiledHeader expected;
    if (bytes.size() < sizeof header)
        return fail("the mesh data is cut short");
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.magic != expected.magic || header.version != expected.version || header.tiles <= 0 ||
        header.tiles > header.maxTiles || header.maxPolygons <= 0 ||
        BitsFor(header.maxTiles) + BitsFor(header.maxPolygons) > kReferenceBits || !(header.tileSize > 0.0f))
        return fail("the mesh data is not a mesh of this game");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh)
        return fail("Detour could not allocate the mesh");
    dtNavMeshParams params{};
    std::copy(std::begin(header.origin), std::end(header.origin), params.orig);
    params.tileWidth = header.tileSize;
    params.tileHeight = header.tileSize;
    params.maxTiles = header.maxTiles;
    params.maxPolys = header.maxPolygons;
    if (dtStatusFailed(mesh->init(&params)))
        return fail("Detour could not make the mesh");
    std::size_t offset = sizeof header;
    for (int i = 0; i < header.tiles; ++i) {
        std::uint32_t size = 0;
        if (bytes.size() - offset < sizeof size)
            return fail("the mesh data is cut short");
        std::memcpy(&size, bytes.data() + offset, sizeof size);
        offset += sizeof size;
        if (size < sizeof(dtMeshHeader) || bytes.size() - offset < size)
            return fail("the mesh data is cut short");
        dtMeshHeader tileHeader;
        std::memcpy(&tileHeader, bytes.data() + offset, sizeof tileHeader);
        if (tileHeader.magic != DT_NAVMESH_MAGIC || tileHeader.version != DT_NAVMESH_VERSION ||
            ExpectedTileSize(tileHeader) != size)
            return fail("a tile of the mesh data is damaged");
        // Detour keeps a tile's memory and frees it with the mesh: each is its own allocation.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!data)
            return fail("Detour could not allocate the mesh data");
        std::memcpy(data, bytes.data() + offset, size);
        offset += size;
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return fail("Detour could not load a tile of the mesh data");
        }
    }
    if (offset != bytes.size())
        return fail("the mesh data is longer than its tiles");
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
