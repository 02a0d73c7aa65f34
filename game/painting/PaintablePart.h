#pragma once
// The wall used in the game: it takes a threshold of paint while its cursor approaches, then
// fills over neededPaint, shown as a growing line or as a rising clip height in its own
// material, with the cursor sweeping along the wall.

#include <string_view>

#include <glm/vec3.hpp>

#include "game/painting/PaintInfrastructure.h"
#include "game/painting/Wall.h"
#include "platform/core/Object.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace game {

class PaintablePart : public Wall {
public:
    static constexpr std::string_view kTypeName = "PaintablePart";
    static void Describe(platform::TypeBuilder<PaintablePart>& type);

    // A painter's claim lapses this long after its last claiming paint call.
    static constexpr float kClaimSeconds = 1.0f;
    // The cursor sweeps between these local z values.
    static constexpr float kCursorStartZ = -5.0f;
    static constexpr float kCursorEndZ = 5.0f;

    PaintInfrastructure paintInfrastructure = PaintInfrastructure::Line;
    float neededPaint = 100.0f;
    float currentPaint = 0.0f;
    platform::Handle<platform::SceneObject> paintCursor;
    float treshold = 0.0f;
    platform::Handle<platform::SceneObject> marker;

    // Returns currentPaint / neededPaint: above 1 once paint beyond the threshold came in.
    float Paint(float amount) override;
    // Claims the wall for the painter for kClaimSeconds, then paints.
    float Paint(float amount, Painter* painter) override;
    void SetMaterials(PaintColor paintColor) override;

    // Progress range read when first active: the line's point z values, or the material's band.
    float minZ() const { return minZ_; }
    float maxZ() const { return maxZ_; }
    platform::Material* limiterMaterial() const { return limiterMaterial_.get(); }

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    void SetPainter(Painter* painter);
    void ResetPainter();
    void InitLineTrace();
    void SetLineTrace();
    void InitLimiterMaterial();
    void SetLimiterMaterial();
    void InitPaintCursor();
    void SetPaintCursor();
    // paint / neededPaint; a part that needs nothing is full.
    float Fraction(float paint) const;

    platform::Handle<platform::LineRenderer> lineTrace;
    platform::Handle<platform::Renderer> rend;
    platform::MaterialPtr limiterMaterial_;
    float minZ_ = 0.0f;
    float maxZ_ = 0.0f;
    glm::vec3 cursorP0{0.0f};
    glm::vec3 cursorP1{0.0f};
    glm::vec3 cursorP2{0.0f};
    bool cursorReady = false;
};

}  // namespace game
