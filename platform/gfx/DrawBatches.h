#pragma once
// What the renderer draws in a frame, and how it is grouped so that draw calls stay few: every
// mesh drawn with the same shader, texture and shadow flag is one instanced draw, whatever its
// colour and shader floats (those travel with each instance). Opaque things that cast no shadow
// come after those that do, the largest last; transparent things after all opaque ones, far to
// near.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform::gfx {

enum class ShaderKind : std::uint8_t { Lit, Liquid, WallPaint, Transparent, Unlit };
inline constexpr int kShaderKindCount = 5;

// "Lit", "Liquid", "WallPaint", "Transparent", "Unlit"; nullopt for other names.
std::optional<ShaderKind> ShaderKindByName(std::string_view name);
inline bool IsTransparent(ShaderKind shader) {
    return shader == ShaderKind::Transparent;
}

// Clipping in object space, in the shadow pass as in the main pass.
enum class ClipMode : std::uint8_t { None, BelowFill, Band };
ClipMode ClipModeOf(ShaderKind shader);

// One instance as the vertex shader reads it (the layout is the GPU buffer's).
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 normalMatrix[3]{};  // rows of the inverse transpose (xyz)
    glm::vec4 color{1.0f};
    glm::vec4 params{0.0f};  // "_FillAmount", "_MinY", "_MaxY", "_Fade"
};
static_assert(sizeof(InstanceData) == 36 * sizeof(float), "the instance buffer layout is 36 floats");

InstanceData MakeInstance(const glm::mat4& model, const glm::vec4& color, const glm::vec4& params);

struct DrawItem {
    int mesh = 0;  // a MeshId: the primitive and its grid
    ShaderKind shader = ShaderKind::Lit;
    int texture = 0;  // 0: none
    bool castShadows = true;
    float cameraDistance = 0.0f;  // orders transparent items far to near
    InstanceData instance;
};

struct Batch {
    int mesh = 0;
    ShaderKind shader = ShaderKind::Lit;
    int texture = 0;
    bool castShadows = true;
    bool seen = true;  // false: out of the camera's view, drawn only by the shadow pass
    // Some instance leaves out pixels for "_Fade": only then does the batch pay for the pattern.
    bool faded = false;
    std::uint32_t first = 0;  // into the instance list
    std::uint32_t count = 0;
};

// Instances of adjacent batches that the shadow pass draws in one call.
struct ShadowDraw {
    int mesh = 0;  // the primitive alone: a shadow needs no finer grid
    ClipMode clip = ClipMode::None;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// The view-projections of a frame's two passes, the camera's and the sun's.
struct PassViews {
    glm::mat4 camera{1.0f};
    glm::mat4 sun{1.0f};
};

// Whether a sphere lies wholly outside what `viewProjection` shows (-w to w on every axis).
bool SphereOutside(const glm::mat4& viewProjection, const glm::vec3& centre, float radius);

class DrawBatches {
public:
    // Orders the items and groups them; the instances come out in batch order. Reuses its
    // buffers from frame to frame. With `views`, an item that neither pass would show is left
    // out, and a caster only the sun sees goes to the shadow pass alone (every mesh fits in the
    // unit cube around its origin).
    void Build(const std::vector<DrawItem>& items, const PassViews* views = nullptr);

    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<ShadowDraw>& shadowDraws() const { return shadowDraws_; }

private:
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order_;
    std::vector<InstanceData> instances_;
    std::vector<Batch> batches_;
    std::vector<ShadowDraw> shadowDraws_;
};

}  // namespace platform::gfx
