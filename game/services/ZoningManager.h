#pragma once
// Lets one level scene appear in different looks. It picks the scene's palette, alternating
// between the first palette and a random other one from one load to the next (the last choice
// is kept in "LastZone"), and repaints the ground tagged "Ground" with the palette's first
// material. Zonable objects ask it for their material once it is ready.

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "game/services/ColorGradient.h"
#include "game/services/Palette.h"
#include "game/services/ZoningIndices.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class ZoningManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ZoningManager";
    static void Describe(platform::TypeBuilder<ZoningManager>& type);

    // The first manager keeps the slot while it lives.
    static inline platform::Handle<ZoningManager> instance;

    std::vector<platform::AssetRef<Palette>> palettes;
    platform::AssetRef<Palette> activePalette;
    bool isReady = false;
    bool autoZone = true;

    // Entries of the active palette of the registered manager; none (logged) for an index the
    // palette does not hold, or without an active palette.
    platform::MaterialPtr GetMaterial(Materials material) const;
    std::optional<glm::vec4> GetColor(Colors color) const;
    const ColorGradient* GetGradient(Gradients gradient) const;
    void SetGround();

    // The palette index a load picks after `lastZone` among `count` palettes.
    static int ChooseZone(int count, int lastZone);

protected:
    void OnCreated() override;
    // The scene's later objects (its ground among them) exist only once the load is done.
    void OnSceneLoaded() override;
    void OnFirstActive() override;

private:
    bool RepaintGround();
    bool groundPending_ = false;
};

}  // namespace game
