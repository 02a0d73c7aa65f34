/*
 * Shows the Essentials look-ups at work by filling a few sample widgets and a ground renderer with
 * a random flag, a random name and palette entries. Everything happens in Show, which runs on
 * first activation, can also be called as an operation, and schedules its own repeats. Any missing
 * value or unassigned widget is skipped by itself, so the rest is still drawn.
 */
#include "game/services/EssentialsExample.h"

#include <optional>
#include <string>

#include "game/services/Essentials.h"
#include "game/services/ZoningManager.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace game {

void EssentialsExample::Describe(platform::TypeBuilder<EssentialsExample>& type) {
    type.Field("flagImage", &EssentialsExample::flagImage)
        .Field("nameText", &EssentialsExample::nameText)
        .Field("groundSample", &EssentialsExample::groundSample)
        .Field("colorSample", &EssentialsExample::colorSample)
        .Field("redrawSeconds", &EssentialsExample::redrawSeconds, 0.0f, 3600.0f)
        .Operation("Show", &EssentialsExample::Show);
}

void EssentialsExample::OnFirstActive() {
    Show();
}

void EssentialsExample::Show() {
    const ZoningManager* zoning = ZoningManager::instance.get();
    // The palette look-ups wait until the zoning manager is ready, trying again after 0.1. With no
    // manager at all there is nothing to wait for, and Show goes on with empty palette results.
    if (zoning && !zoning->isReady) {
        // Show is named by string here and below, so keep it the same as the operation name in
        // Describe.
        Invoke("Show", 0.1f);
        return;
    }
    const std::optional<std::string> flag = Essentials::RandomCountryFlag();
    const std::optional<std::string> name = Essentials::RandomPlayerName();
    if (flag && flagImage)
        flagImage->sprite = *flag;
    if (name && nameText)
        nameText->text = *name;
    platform::Log::Info("[examples] flag " + flag.value_or("(none)") + ", player " + name.value_or("(none)"));
    if (platform::MaterialPtr ground = Essentials::GetMaterial(Materials::GROUND); ground && groundSample)
        groundSample->SetSharedMaterial(ground);
    if (const std::optional<glm::vec4> color = Essentials::GetColor(static_cast<Colors>(0));
        color && colorSample)
        colorSample->color = *color;
    if (const ColorGradient* gradient = Essentials::GetGradient(static_cast<Gradients>(0))) {
        // Halfway along: with two colours this is their even blend, with three it is the middle
        // one.
        const glm::vec4 middle = EvaluateGradient(*gradient, 0.5f);
        platform::Log::Info("[examples] gradient middle " + std::to_string(middle.x) + " " +
                            std::to_string(middle.y) + " " + std::to_string(middle.z));
    }
    // Each run queues just the next one, so a redrawSeconds of 0 draws once, and setting it to 0
    // later ends the repeats after the run already queued.
    if (redrawSeconds > 0.0f)
        Invoke("Show", redrawSeconds);
}

}  // namespace game
