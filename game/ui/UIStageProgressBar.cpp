/*
 * Builds a row of segments once, on first activation, and afterwards only swaps their sprites.
 * InitiateBar appends the image of each copy to bars, and UpdateBar turns a fraction into a number
 * of filled entries in that list. IncreaseByOne advances the stored fillRate by one segment's
 * share and repaints.
 */
#include "game/ui/UIStageProgressBar.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

void UIStageProgressBar::Describe(platform::TypeBuilder<UIStageProgressBar>& type) {
    type.Field("barCount", &UIStageProgressBar::barCount, 0, 1000)
        .Field("barPieceEmpty", &UIStageProgressBar::barPieceEmpty)
        .Field("barPieceFilled", &UIStageProgressBar::barPieceFilled)
        .Field("horizontalSpace", &UIStageProgressBar::horizontalSpace, -10000.0f, 10000.0f)
        .Field("barObject", &UIStageProgressBar::barObject)
        .Field("fillRate", &UIStageProgressBar::fillRate, 0.0f, 1000.0f)
        .Field("bars", &UIStageProgressBar::bars)
        .Operation("UpdateBar", &UIStageProgressBar::UpdateBar)
        .Operation("IncreaseByOne", &UIStageProgressBar::IncreaseByOne);
}

float UIStageProgressBar::SegmentX(int i, int count, float spacing) {
    // An even count puts the anchor between the two middle segments.
    const float c = count % 2 == 0 ? 0.5f : 0.0f;
    // The integer division finds the middle: 4 segments 50 apart are shifted by 50 * (0.5 + 1) =
    // 75, giving -75, -25, 25, 75; 3 are shifted by 50, giving -50, 0, 50.
    return spacing * static_cast<float>(i) - spacing * (c + static_cast<float>((count - 1) / 2));
}

void UIStageProgressBar::OnFirstActive() {
    InitiateBar();
}

void UIStageProgressBar::InitiateBar() {
    // Segments supplied by content can still be painted without a template, so the fill is applied
    // on this path too.
    if (!barObject) {
        if (barCount > 0)
            platform::Log::Error("[ui] " + object().name() + ": UIStageProgressBar has no barObject");
        UpdateBar(fillRate);
        return;
    }
    for (int i = 0; i < barCount; ++i) {
        platform::SceneObject* piece = world().Instantiate(barObject, &object());
        if (!piece)
            continue;
        if (auto* rect = piece->GetComponent<platform::RectTransform>())
            rect->anchoredPosition = {SegmentX(i, barCount, horizontalSpace), 0.0f};
        piece->SetLocalScale(glm::vec3(1.0f));
        // Added even when the piece has no Image: the empty handle keeps its place in the count,
        // and UpdateBar skips it when painting.
        bars.emplace_back(piece->GetComponent<platform::Image>());
    }
    UpdateBar(fillRate);
}

// Paints only; fill is not stored, so a later IncreaseByOne goes on from fillRate, not from the
// value shown last.
void UIStageProgressBar::UpdateBar(float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    const int count = static_cast<int>(bars.size());
    // bars can be shorter than barCount when a copy could not be made, so the loop is held to the
    // smaller of the two.
    const int segments = std::min(std::max(barCount, 0), count);
    for (int i = 0; i < segments; ++i) {
        if (platform::Image* image = bars[static_cast<std::size_t>(i)].get())
            image->sprite = barPieceEmpty;
    }
    // Rounds down, so a segment fills only when fully earned: 0.5 of 5 segments is 2.5 and fills
    // 2.
    const int filled = std::min(static_cast<int>(fill * static_cast<float>(count)), count);
    for (int i = 0; i < filled; ++i) {
        if (platform::Image* image = bars[static_cast<std::size_t>(i)].get())
            image->sprite = barPieceFilled;
    }
}

void UIStageProgressBar::IncreaseByOne() {
    if (barCount <= 0)
        return;
    // With barCount 4 each call adds 0.25. The sum may pass 1, as UpdateBar clamps only its own
    // copy.
    fillRate += 1.0f / static_cast<float>(barCount);
    UpdateBar(fillRate);
}

}  // namespace game
