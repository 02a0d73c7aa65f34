#include "platform/gfx/DrawBatches.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/gfx/MeshData.h"

namespace platform::gfx {
namespace {

constexpr std::array<std::string_view, kShaderKindCount> kShaderNames{"Lit", "Liquid", "WallPaint",
                                                                      "Transparent", "Unlit"};

bool Faded(const DrawItem& item) {
    return item.instance.params.w > 0.0f;
}

bool SameState(const Batch& batch, const DrawItem& item, bool seen) {
    return batch.mesh == item.mesh && batch.shader == item.shader && batch.texture == item.texture &&
           batch.castShadows == item.castShadows && batch.seen == seen && batch.faded == Faded(item);
}

// Casters the camera does not see come after those it does of their mesh and clipping, so the
// shadow pass still draws them all in one call.
constexpr std::uint64_t kShadowOnly = std::uint64_t{1} << 38;

// Half the diagonal of the unit cube: a sphere round any mesh at its origin.
constexpr float kMeshRadius = 0.8660254f;

// How much ground an item covers, in steps of a doubling: 0 up to 1/16 m2, at most 63.
std::uint64_t FootprintClass(const InstanceData& instance) {
    const float area = glm::length(glm::vec3(instance.model[0])) * glm::length(glm::vec3(instance.model[2]));
    if (!(area > 1.0f / 16.0f))
        return 0;
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(std::log2(area * 16.0f)) + 1, 63);
}

// Opaque items first, grouped by state; transparent ones after, far to near. Among the opaque
// ones, those that cast no shadow (the ground, paving, flat marks on it) come after the casters
// and the largest last: what stands on the ground is drawn first, so the pixels of the ground
// under it fail the depth test instead of being lit and then painted over.
std::uint64_t SortKey(const DrawItem& item) {
    if (IsTransparent(item.shader)) {
        // Distances are non-negative, so the float's bits order like the float; far first.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::max(item.cameraDistance, 0.0f));
        return (std::uint64_t{1} << 63) | (~bits & 0xffffffffu);
    }
    // Then the primitive, its clipping and its grid: the shadow pass, which draws every grid of
    // a primitive alike, can draw all casters of one primitive and clip mode in one call, faded
    // or not, seen or not (kShadowOnly sits below the grid).
    const std::uint64_t behind =
        item.castShadows ? 0u : (std::uint64_t{1} << 6) | FootprintClass(item.instance);
    const auto grid = static_cast<std::uint64_t>(item.mesh / kPrimitiveCount);
    return (behind << 56) | (static_cast<std::uint64_t>(MeshPrimitive(item.mesh)) << 48) |
           (static_cast<std::uint64_t>(ClipModeOf(item.shader)) << 46) | (grid << 39) |
           (static_cast<std::uint64_t>(item.shader) << 35) | (Faded(item) ? std::uint64_t{1} << 34 : 0u) |
           static_cast<std::uint64_t>(item.texture & 0x7fffffff);
}

}  // namespace

bool SphereOutside(const glm::mat4& viewProjection, const glm::vec3& centre, float radius) {
    const glm::vec4 w = glm::row(viewProjection, 3);
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec4 row = glm::row(viewProjection, axis);
        for (const glm::vec4& plane : {w + row, w - row}) {
            const glm::vec3 normal(plane);
            if (glm::dot(normal, centre) + plane.w < -radius * glm::length(normal))
                return true;
        }
    }
    return false;
}

std::optional<ShaderKind> ShaderKindByName(std::string_view name) {
    for (std::size_t i = 0; i < kShaderNames.size(); ++i) {
        if (kShaderNames[i] == name)
            return static_cast<ShaderKind>(i);
    }
    return std::nullopt;
}

ClipMode ClipModeOf(ShaderKind shader) {
    switch (shader) {
        case ShaderKind::Liquid:
            return ClipMode::BelowFill;
        case ShaderKind::WallPaint:
            return ClipMode::Band;
        default:
            return ClipMode::None;
    }
}

InstanceData MakeInstance(const glm::mat4& model, const glm::vec4& color, const glm::vec4& params) {
    InstanceData instance;
    instance.model = model;
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    for (int row = 0; row < 3; ++row)
        instance.normalMatrix[row] = glm::vec4(normal[0][row], normal[1][row], normal[2][row], 0.0f);
    instance.color = color;
    instance.params = params;
    return instance;
}

void DrawBatches::Build(const std::vector<DrawItem>& items, const PassViews* views) {
    order_.clear();
    instances_.clear();
    batches_.clear();
    shadowDraws_.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        bool seen = true;
        if (views) {
            const glm::mat4& model = item.instance.model;
            const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
            const glm::vec3 centre(model[3]);
            const float radius = kMeshRadius * scale;
            seen = !SphereOutside(views->camera, centre, radius);
            const bool casts =
                item.castShadows && !IsTransparent(item.shader) && !SphereOutside(views->sun, centre, radius);
            if (!seen && !casts)
                continue;
        }
        order_.emplace_back(SortKey(item) | (seen ? 0 : kShadowOnly), i);
    }
    // Equal keys keep the scene's order (the index breaks ties), so the order holds from frame to
    // frame; std::sort needs no buffer of its own, unlike a stable sort.
    std::sort(order_.begin(), order_.end());

    for (const auto& [key, index] : order_) {
        const DrawItem& item = items[index];
        const bool seen = (key & kShadowOnly) == 0;
        if (batches_.empty() || !SameState(batches_.back(), item, seen)) {
            batches_.push_back(Batch{item.mesh, item.shader, item.texture, item.castShadows, seen,
                                     Faded(item), static_cast<std::uint32_t>(instances_.size()), 0});
        }
        instances_.push_back(item.instance);
        ++batches_.back().count;
    }

    // Neighbouring opaque batches of one mesh differ only in what the shadow pass ignores.
    for (const Batch& batch : batches_) {
        if (!batch.castShadows || IsTransparent(batch.shader))
            continue;
        const ClipMode clip = ClipModeOf(batch.shader);
        if (!shadowDraws_.empty()) {
            ShadowDraw& last = shadowDraws_.back();
            if (last.mesh == MeshPrimitive(batch.mesh) && last.clip == clip &&
                last.first + last.count == batch.first) {
                last.count += batch.count;
                continue;
            }
        }
        shadowDraws_.push_back(ShadowDraw{MeshPrimitive(batch.mesh), clip, batch.first, batch.count});
    }
}

}  // namespace platform::gfx
