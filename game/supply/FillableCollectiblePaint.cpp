/*
 * Tracks how full a bucket is and moves its paint surface to match. OnCreated stores the authored
 * pose and fill, Fill raises the level, and Renew puts the stored fill back when a taken bucket is
 * used again.
 */
#include "game/supply/FillableCollectiblePaint.h"

#include <algorithm>

#include "platform/scene/TypeInfo.h"

namespace game {

void FillableCollectiblePaint::Describe(platform::TypeBuilder<FillableCollectiblePaint>& type) {
    type.Inherit<CollectiblePaint>()
        .Field("fillAmount", &FillableCollectiblePaint::fillAmount, 0.0f, 1.0f)
        .Field("isFull", &FillableCollectiblePaint::isFull)
        .Field("paintPlane", &FillableCollectiblePaint::paintPlane)
        .Field("planeMoveAmount", &FillableCollectiblePaint::planeMoveAmount, -100.0f, 100.0f)
        .Field("paintPlaneMinScale", &FillableCollectiblePaint::paintPlaneMinScale, 0.0f, 100.0f);
}

// The authored pose is taken as soon as the bucket exists, so a pour that starts before the
// bucket's first step already moves the surface from the right place.
void FillableCollectiblePaint::OnCreated() {
    CollectiblePaint::OnCreated();
    madeFillAmount_ = fillAmount;
    madeFull_ = isFull;
    if (platform::SceneObject* plane = paintPlane.get()) {
        paintPlaneY0 = plane->localPosition().y;
        paintPLaneScale0 = plane->localScale();
    }
}

void FillableCollectiblePaint::OnFirstActive() {
    AdjustLiquidLevel();
}

void FillableCollectiblePaint::Renew() {
    CollectiblePaint::Renew();
    fillAmount = madeFillAmount_;
    isFull = madeFull_;
    AdjustLiquidLevel();
}

bool FillableCollectiblePaint::Fill(float changeAmount) {
    // A full bucket answers true without changing, so the filler can go on asking while it waits
    // for a free slot.
    if (isFull)
        return true;
    fillAmount = std::clamp(fillAmount + changeAmount, 0.0f, 1.0f);
    AdjustLiquidLevel();
    if (fillAmount >= 1.0f)
        isFull = true;
    return isFull;
}

void FillableCollectiblePaint::AdjustLiquidLevel() {
    platform::SceneObject* plane = paintPlane.get();
    if (!plane)
        return;
    const float t = std::clamp(fillAmount, 0.0f, 1.0f);
    glm::vec3 position = plane->localPosition();
    // Worked out from the stored pose, so repeated calls do not add up. With planeMoveAmount 1 and
    // paintPlaneMinScale 0.7, a fill of 0.5 puts the surface 0.5 below its full height at 0.85 of
    // its scale.
    position.y = (paintPlaneY0 - planeMoveAmount) + planeMoveAmount * t;
    plane->SetLocalPosition(position);
    plane->SetLocalScale(paintPLaneScale0 * (paintPlaneMinScale + (1.0f - paintPlaneMinScale) * t));
}

}  // namespace game
