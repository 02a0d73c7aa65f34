/*
 * Turns the paint poured into a wall into progress, and shows that progress on the wall. The part
 * joins its wall master on creation and reads its display range when first active. After that, a
 * Paint call changes currentPaint and redraws the line or clip band and the cursor from it.
 * currentPaint counts the threshold as well: completion, completedPercentage and the clip band
 * take it off, while the line and the returned fraction keep it. The range and the cursor's rest
 * position must be read before the first redraw, because redrawing overwrites the values they come
 * from.
 */
#include "game/painting/PaintablePart.h"

#include <algorithm>
#include <cmath>

#include "game/painting/PaintMaterialBank.h"
#include "game/painting/Painter.h"
#include "game/painting/WallMaster.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
constexpr std::string_view kMinY = "_MinY";
constexpr std::string_view kMaxY = "_MaxY";
}  // namespace

void PaintablePart::Describe(platform::TypeBuilder<PaintablePart>& type) {
    // "ResetPainter" is also the name Paint hands to CancelInvoke and Invoke, so the strings must
    // be changed together.
    type.Inherit<Wall>()
        .Field("paintInfrastructure", &PaintablePart::paintInfrastructure)
        .Field("neededPaint", &PaintablePart::neededPaint, 0.0f, 1000000.0f)
        .Field("currentPaint", &PaintablePart::currentPaint, 0.0f, 1000000.0f)
        .Field("paintCursor", &PaintablePart::paintCursor)
        .Field("treshold", &PaintablePart::treshold, 0.0f, 1000000.0f)
        .Field("marker", &PaintablePart::marker)
        .Operation("ResetPainter", &PaintablePart::ResetPainter);
}

void PaintablePart::OnCreated() {
    // The master is looked for up the hierarchy; a part without one simply stays unregistered.
    wallMaster = object().GetComponentInParent<WallMaster>();
    if (WallMaster* master = wallMaster.get())
        master->AddWall(this);
}

void PaintablePart::OnFirstActive() {
    if (paintInfrastructure == PaintInfrastructure::Shader)
        InitLimiterMaterial();
    else
        InitLineTrace();
    InitPaintCursor();
}

float PaintablePart::Fraction(float paint) const {
    // The test keeps a zero neededPaint out of the division. The result is not clamped: with 100
    // needed and a threshold of 20, a currentPaint of 10 gives Fraction(-10) = -0.1 once the
    // threshold is taken off.
    return neededPaint > 0.0f ? paint / neededPaint : 1.0f;
}

float PaintablePart::Paint(float amount) {
    // With 100 needed and a threshold of 20, paint stops at 120; a negative amount cannot take it
    // below 0.
    currentPaint = std::clamp(currentPaint + amount, 0.0f, neededPaint + treshold);
    // The visible fill in percent, so a painter's completed-wall hook fires on this part too.
    completedPercentage = 100.0f * std::clamp(Fraction(currentPaint - treshold), 0.0f, 1.0f);
    if (paintInfrastructure == PaintInfrastructure::Shader)
        SetLimiterMaterial();
    else
        SetLineTrace();
    if (paintCursor)
        SetPaintCursor();
    // With 100 needed and a threshold of 20, this holds at 120 and not at 100.
    if (currentPaint - treshold >= neededPaint) {
        Completed();
        if (marker)
            marker->SetActive(false);
    }
    // The threshold stays in here, so that same full wall returns 1.2 while its
    // completedPercentage is 100.
    return Fraction(currentPaint);
}

float PaintablePart::Paint(float amount, Painter* painter) {
    SetPainter(painter);
    // Dropping the pending release first restarts the countdown, so the claim outlives steady
    // painting. Otherwise an earlier call's timer would free the wall while it is still being
    // painted.
    CancelInvoke("ResetPainter");
    Invoke("ResetPainter", kClaimSeconds);
    return Paint(amount);
}

// For a shader wall this belongs before InitLimiterMaterial: a later call would put the bank's
// material on the renderer in place of the copy that SetLimiterMaterial writes to.
void PaintablePart::SetMaterials(PaintColor paintColor) {
    const PaintMaterialBank* bank = PaintMaterialBank::instance.get();
    if (!bank)
        return;
    if (!rend)
        rend = object().GetComponent<platform::Renderer>();
    // Shared, not owned: these are the content's materials, and the clip band works on a copy
    // made when the part is first active.
    auto give = [](platform::SceneObject* at, const platform::MaterialPtr& material, const char* what) {
        // A marker or cursor that is not set is passed over silently; one that is set but has no
        // renderer is logged.
        platform::Renderer* renderer = at ? at->GetComponent<platform::Renderer>() : nullptr;
        if (renderer)
            renderer->SetSharedMaterial(material);
        else if (at)
            platform::Log::Error(std::string("[painting] wall ") + what + " \"" + at->name() +
                                 "\" has no renderer to colour");
    };
    give(marker.get(), bank->GetMarkerMaterial(paintColor), "marker");
    give(paintCursor.get(), bank->GetPaintedWallMaterial(paintColor), "paint cursor");
    if (rend)
        rend->SetSharedMaterial(bank->GetPaintedWallMaterial(paintColor));
}

void PaintablePart::SetPainter(Painter* painter) {
    currenctPainter = painter;
}

void PaintablePart::ResetPainter() {
    currenctPainter = nullptr;
}

void PaintablePart::InitLineTrace() {
    lineTrace = object().GetComponent<platform::LineRenderer>();
    if (!lineTrace || lineTrace->positionCount() < 2) {
        platform::Log::Error("[painting] wall \"" + object().name() +
                             "\" shows its progress as a line but has no line renderer with two points");
        // Clearing the handle makes later SetLineTrace calls return early, also when a line exists
        // but has too few points.
        lineTrace = nullptr;
        return;
    }
    // Read before SetLineTrace runs, as that moves point 1 and would lose the full length.
    minZ_ = lineTrace->GetPosition(0).z;
    maxZ_ = lineTrace->GetPosition(1).z;
    SetLineTrace();
}

// The line counts the threshold as progress: it grows from the first unit of paint.
void PaintablePart::SetLineTrace() {
    if (!lineTrace)
        return;
    glm::vec3 end = lineTrace->GetPosition(1);
    // Only z moves: on a line from z -5 to 5, 25 of 100 paint puts the end at -2.5.
    end.z = platform::math::Lerp(minZ_, maxZ_, Fraction(currentPaint));
    lineTrace->SetPosition(1, end);
}

void PaintablePart::InitLimiterMaterial() {
    rend = object().GetComponent<platform::Renderer>();
    const platform::Material* current = rend ? rend->sharedMaterial() : nullptr;
    if (!current) {
        platform::Log::Error("[painting] wall \"" + object().name() +
                             "\" shows its progress in its material but has no renderer with a material");
        return;
    }
    // The copy keeps this wall's clip height from changing other objects that share the material.
    limiterMaterial_ = current->Copy();
    rend->SetMaterial(limiterMaterial_);
    minZ_ = limiterMaterial_->GetFloat(kMinY);
    maxZ_ = limiterMaterial_->GetFloat(kMaxY);
    SetLimiterMaterial();
}

void PaintablePart::SetLimiterMaterial() {
    if (!limiterMaterial_)
        return;
    // "_MinY" stays put and "_MaxY" rises from it. For a band of -5 to 5, 100 needed and a
    // threshold of 20, a currentPaint of 70 gives 0.5 and a height of 0.
    limiterMaterial_->SetFloat(kMaxY, platform::math::Lerp(minZ_, maxZ_, Fraction(currentPaint - treshold)));
}

void PaintablePart::InitPaintCursor() {
    if (!paintCursor)
        return;
    cursorP0 = paintCursor->localPosition();
    cursorP1 = {cursorP0.x, cursorP0.y, kCursorStartZ};
    cursorP2 = {cursorP0.x, cursorP0.y, kCursorEndZ};
    cursorReady = true;
}

void PaintablePart::SetPaintCursor() {
    if (!cursorReady)
        InitPaintCursor();
    const float beyond = currentPaint - treshold;
    // Two legs meet at cursorP1. With a threshold of 20 and 100 needed, 10 paint is halfway from
    // rest to cursorP1, and 70 is halfway along the sweep, at z 0.
    if (beyond <= 0.0f) {
        // Approach phase; without a threshold there is nothing to approach, so it rests.
        const float t = treshold > 0.0f ? std::clamp(std::abs(currentPaint / treshold), 0.0f, 1.0f) : 0.0f;
        paintCursor->SetLocalPosition(cursorP0 + (cursorP1 - cursorP0) * t);
    } else {
        const float t = std::clamp(Fraction(beyond), 0.0f, 1.0f);
        paintCursor->SetLocalPosition(cursorP1 + (cursorP2 - cursorP1) * t);
    }
}

}  // namespace game
