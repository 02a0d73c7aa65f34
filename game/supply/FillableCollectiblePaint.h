#pragma once
// A bucket that a pipe fills: its fill level (0 to 1) rises while the pour runs into it, and
// the paint surface inside rises and widens with it. It can be taken at any level and then
// gives that share of a full bucket.

#include <string_view>

#include <glm/vec3.hpp>

#include "game/supply/CollectiblePaint.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneObject.h"

namespace game {

class FillableCollectiblePaint : public CollectiblePaint {
public:
    static constexpr std::string_view kTypeName = "FillableCollectiblePaint";
    static void Describe(platform::TypeBuilder<FillableCollectiblePaint>& type);

    float fillAmount = 0.1f;
    bool isFull = false;                                 // set once fillAmount reaches 1; never cleared
    platform::Handle<platform::SceneObject> paintPlane;  // the paint surface, a child of the bucket
    float planeMoveAmount = 1.0f;     // how far below its full height the surface sits when empty
    float paintPlaneMinScale = 0.7f;  // the surface's scale when empty, as a share of its full scale

    float GetFillAmount() const override { return amount * fillAmount; }
    // Adds to the fill level (kept within 0..1); true when the bucket is full.
    bool Fill(float changeAmount);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void Renew() override;

private:
    void AdjustLiquidLevel();

    // The surface as authored: its pose when the bucket is full.
    float paintPlaneY0 = 0.0f;
    glm::vec3 paintPLaneScale0{1.0f};
    // The fill as made, for a pooled bucket that comes out again.
    float madeFillAmount_ = 0.1f;
    bool madeFull_ = false;
};

}  // namespace game
