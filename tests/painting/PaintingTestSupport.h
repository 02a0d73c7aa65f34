#pragma once
// Shared set-up of the painting tests: materials and palettes made in code, a scene built in
// one go (every object in the world before the first is created, as a scene load does), and a
// game manager whose coin stream shows what an award paid.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/painting/PaintPalette.h"
#include "game/services/VibrationHandler.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace painting_test {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

inline platform::MaterialPtr MakeMaterial(const std::string& shader,
                                          std::vector<std::pair<std::string, float>> floats = {}) {
    auto material = std::make_shared<platform::Material>();
    material->shader = shader;
    for (const auto& [name, value] : floats)
        material->SetFloat(name, value);
    return material;
}

// One palette per colour, RED to PURPLE, each with its own materials.
struct Palettes {
    Palettes() {
        for (std::size_t i = 0; i < palettes.size(); ++i) {
            auto& palette = palettes[i];
            palette = std::make_unique<game::PaintPalette>();
            palette->wobbleMaterial = MakeMaterial("Liquid", {{"_FillAmount", 1.2f}});
            palette->paintedWallMaterial = MakeMaterial("WallPaint", {{"_MinY", -5.0f}, {"_MaxY", 5.0f}});
            palette->markerMaterial = MakeMaterial("Transparent");
            palette->bucketMaterial = MakeMaterial("Lit");
            palette->flowingMaterial = MakeMaterial("Unlit");
            // Told apart by their colour's red channel: palette i has 0.1 * i.
            palette->wobbleMaterial->color.x = 0.1f * static_cast<float>(i);
            palette->particleColor.x = 0.1f * static_cast<float>(i);
        }
    }
    std::vector<platform::AssetRef<game::PaintPalette>> Refs(std::size_t count = 6) const {
        std::vector<platform::AssetRef<game::PaintPalette>> refs;
        for (std::size_t i = 0; i < count; ++i)
            refs.emplace_back(palettes[i].get());
        return refs;
    }
    std::array<std::unique_ptr<game::PaintPalette>, 6> palettes;
};

// Objects staged by `build` go live together, like a loaded scene's.
class StagedScene {
public:
    explicit StagedScene(platform::World& world) : world_(world) {}
    platform::SceneObject& Add(const std::string& name, platform::SceneObject* parent = nullptr) {
        staged_.push_back(world_.CreateStaged(name));
        platform::SceneObject& object = *staged_.back();
        if (parent)
            object.SetParent(parent, false);
        return object;
    }
    void GoLive() { world_.Adopt(std::move(staged_)); }

private:
    platform::World& world_;
    std::vector<std::unique_ptr<platform::SceneObject>> staged_;
};

// A game manager with a vibration handler: an award of n (up to 20) launches n coin icons, each
// with a Selection haptic, so counting those shows what was paid.
inline game::GameManager& MakeGameManager(testing_support::TestEngine& t) {
    platform::SceneObject& services = t.world().CreateObject("Services");
    services.AddComponent<game::VibrationHandler>();
    auto* manager = services.AddComponent<game::GameManager>();
    t.Frame();
    t->haptics().ClearPlayed();
    return *manager;
}

inline int SelectionCount(testing_support::TestEngine& t) {
    int count = 0;
    for (platform::HapticPreset preset : t->haptics().Played())
        count += preset == platform::HapticPreset::Selection ? 1 : 0;
    return count;
}

}  // namespace painting_test
