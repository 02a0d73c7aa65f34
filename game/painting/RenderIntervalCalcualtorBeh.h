#pragma once
// Keeps a clipping material's visible band fixed in the parent's frame while its object slides
// along the parent's z axis.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class RenderIntervalCalcualtorBeh final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "RenderIntervalCalcualtorBeh";
    static void Describe(platform::TypeBuilder<RenderIntervalCalcualtorBeh>& type);

    float maxY = 5.0f;
    float minY = -5.0f;
    float maxRenderY = 0.0f;
    float minRenderY = 0.0f;
    float dampCo = 1.0f;

    platform::Material* limiterMaterial() const { return limiterMaterial_.get(); }

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    void SetBand();

    platform::Handle<platform::Renderer> rend;
    platform::MaterialPtr limiterMaterial_;
};

}  // namespace game
