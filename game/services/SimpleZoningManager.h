#pragma once
// The simpler zoning: the ground takes a material by level number, levelsPerMaterial levels
// sharing each; entry 0 is the scene's own ground.

#include <string_view>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class SimpleZoningManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SimpleZoningManager";
    static void Describe(platform::TypeBuilder<SimpleZoningManager>& type);

    std::vector<platform::MaterialPtr> materials;
    bool isZoning = true;
    int levelsPerMaterial = 3;

    // The material index for a level; 0 keeps the scene's own ground.
    static int MaterialIndex(int level, int levelsPerMaterial, int materialCount);

protected:
    void OnFirstActive() override;
};

}  // namespace game
