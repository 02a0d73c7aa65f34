/*
 * Launches coin icons and writes the money labels. CreateUICollectible copies the icon template,
 * gives the copy's UIMoveFromTo its two screen points and starts the flight. No list of icons is
 * kept here, so their later life is up to the caller and the icon's own components. UpdateCurrency
 * is independent of the icons: it changes the labels at once, without waiting for a coin to land.
 */
#include "game/ui/UICollectiblesHandler.h"

#include <cstdint>
#include <string>

#include "game/ui/UIMoveFromTo.h"
#include "game/ui/UiMotion.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void UICollectiblesHandler::Describe(platform::TypeBuilder<UICollectiblesHandler>& type) {
    type.Field("currencyText", &UICollectiblesHandler::currencyText)
        .Field("currencyFinalText", &UICollectiblesHandler::currencyFinalText)
        .Field("multiplierText", &UICollectiblesHandler::multiplierText)
        .Field("UICollectibleContainer", &UICollectiblesHandler::UICollectibleContainer)
        .Field("UICollectible", &UICollectiblesHandler::UICollectible)
        .Field("collectibleDestinationPoint", &UICollectiblesHandler::collectibleDestinationPoint);
}

void UICollectiblesHandler::OnCreated() {
    instance = this;
}

platform::SceneObject* UICollectiblesHandler::CreateUICollectible(const glm::vec3& startPoint) {
    if (!UICollectible)
        return nullptr;
    // Under the container from the start: an icon is drawn only inside a canvas.
    platform::SceneObject* icon = world().Instantiate(UICollectible, UICollectibleContainer.get());
    if (!icon)
        return nullptr;
    UIMoveFromTo* move = icon->GetComponent<UIMoveFromTo>();
    if (!move) {
        platform::Log::Error("[ui] the coin icon template " + UICollectible->name() +
                             " has no UIMoveFromTo; the copy is removed");
        world().Destroy(icon);
        return nullptr;
    }
    // Both ends begin at startPoint, so without a destination, or with one that has no
    // RectTransform, the icon stays there instead of heading for the template's own `to`.
    move->from = startPoint;
    move->to = startPoint;
    if (collectibleDestinationPoint) {
        if (const auto* destination = collectibleDestinationPoint->GetComponent<platform::RectTransform>())
            move->to = glm::vec3(destination->ScreenPosition(), 0.0f);
    }
    // Comes after both points are set, because MoveTransform reads them as it builds the tween.
    move->MoveTransform();
    return icon;
}

// With amounts 100 and 25, currencyText shows 125 and currencyFinalText shows 25; an unset label
// is skipped.
void UICollectiblesHandler::UpdateCurrency(int amountTotal, int amountCurrent) {
    // Summed wide: two large 32-bit amounts must not wrap into a negative balance.
    if (currencyText)
        currencyText->text = std::to_string(static_cast<std::int64_t>(amountTotal) + amountCurrent);
    if (currencyFinalText)
        currencyFinalText->text = std::to_string(amountCurrent);
}

}  // namespace game
