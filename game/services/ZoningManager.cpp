/*
 * Chooses a palette at creation, stores the choice for the next load and hands out palette entries
 * by index. The ground may not exist yet at that moment, so a failed repaint is remembered in
 * groundPending_ and tried again after loading or at first activation, whichever comes first.
 * isReady is set last, once the choice is made, and tells waiting objects that they may ask for
 * materials.
 */
#include "game/services/ZoningManager.h"

#include <string>

#include "game/flow/StoredInt.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

namespace {
constexpr const char* kLastZoneKey = "LastZone";

// Returns a pointer into the list, valid while the list is unchanged, or null with a logged error:
// three entries accept 0 to 2.
template <class List>
const typename List::value_type* Entry(const List& list, int index, std::string_view what) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        platform::Log::Error("[zoning] the active palette has no " + std::string(what) + " " +
                             std::to_string(index));
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

// Goes through the registered manager, so a getter called on another manager still reads the
// registered one's palette.
const Palette* ActivePalette() {
    const ZoningManager* manager = ZoningManager::instance.get();
    return manager ? manager->activePalette.get() : nullptr;
}
}  // namespace

void ZoningManager::Describe(platform::TypeBuilder<ZoningManager>& type) {
    type.Field("palettes", &ZoningManager::palettes)
        .Field("activePalette", &ZoningManager::activePalette)
        .Field("autoZone", &ZoningManager::autoZone)
        .Operation("SetGround", &ZoningManager::SetGround);
}

// Any zone other than 0 leads back to 0, and 0 leads to a draw from 1 upwards. With three
// palettes, a last zone of 2 gives 0. A single palette gives 0 each time.
int ZoningManager::ChooseZone(int count, int lastZone) {
    if (count < 2 || lastZone != 0)
        return 0;
    // One of the other palettes, with equal chance.
    return platform::Random::Range(1, count);
}

void ZoningManager::OnCreated() {
    if (!instance)
        instance = this;
    // Returning here leaves isReady false, since there is nothing to hand out.
    if (palettes.empty()) {
        platform::Log::Error("[zoning] NO PALETTES IN ZONING MANAGER");
        return;
    }
    // With autoZone off, the palette set in the content stays active and the ground is left alone
    // until SetGround is called.
    if (autoZone) {
        // A missing key reads as 0, as if the first palette had just been shown, so the very first
        // load already draws one of the others.
        const int chosen =
            ChooseZone(static_cast<int>(palettes.size()), ReadStoredInt(store(), kLastZoneKey, 0));
        activePalette = palettes[static_cast<std::size_t>(chosen)];
        store().SetInt(kLastZoneKey, chosen);
        groundPending_ = !RepaintGround();
    }
    isReady = true;
}

void ZoningManager::OnSceneLoaded() {
    if (groundPending_) {
        // Cleared before the attempt, so the second of the two hooks does nothing and a missing
        // ground is logged once.
        groundPending_ = false;
        SetGround();
    }
}

void ZoningManager::OnFirstActive() {
    OnSceneLoaded();
}

bool ZoningManager::RepaintGround() {
    const Palette* palette = activePalette.get();
    platform::SceneObject* ground = world().FindWithTag("Ground");
    platform::Renderer* renderer = ground ? ground->GetComponent<platform::Renderer>() : nullptr;
    // The emptiness check must come before front(), which is undefined on an empty list.
    if (!palette || palette->materials.empty() || !palette->materials.front() || !renderer)
        return false;
    renderer->SetSharedMaterial(palette->materials.front());
    return true;
}

void ZoningManager::SetGround() {
    // The scene keeps its own ground when it lacks one to repaint or a material to do it with.
    if (!RepaintGround()) {
        platform::Log::Error(
            "[zoning] no ground to repaint: the scene needs an object tagged \"Ground\" "
            "with a renderer, and the palette a first material");
    }
}

platform::MaterialPtr ZoningManager::GetMaterial(Materials material) const {
    const Palette* palette = ActivePalette();
    if (!palette)
        return nullptr;
    const platform::MaterialPtr* entry = Entry(palette->materials, static_cast<int>(material), "material");
    return entry ? *entry : nullptr;
}

std::optional<glm::vec4> ZoningManager::GetColor(Colors color) const {
    const Palette* palette = ActivePalette();
    if (!palette)
        return std::nullopt;
    const glm::vec4* entry = Entry(palette->colors, static_cast<int>(color), "colour");
    return entry ? std::optional<glm::vec4>(*entry) : std::nullopt;
}

const ColorGradient* ZoningManager::GetGradient(Gradients gradient) const {
    const Palette* palette = ActivePalette();
    return palette ? Entry(palette->gradients, static_cast<int>(gradient), "gradient") : nullptr;
}

}  // namespace game
