#pragma once
// The money display of a level scene: the counter label (the player's wallet writes its balance
// there) and the coin icons that fly from a screen point to it.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UICollectiblesHandler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UICollectiblesHandler";
    static void Describe(platform::TypeBuilder<UICollectiblesHandler>& type);

    // The newest money display wins; each level scene brings its own.
    static inline platform::Handle<UICollectiblesHandler> instance;

    platform::Handle<platform::Text> currencyText;
    platform::Handle<platform::Text> currencyFinalText;
    platform::Handle<platform::Text> multiplierText;  // for a multiplier display; nothing writes it yet
    platform::Handle<platform::SceneObject> UICollectibleContainer;
    platform::TemplateRef UICollectible;  // the coin icon, with a UIMoveFromTo and a UICollectibleBehavior
    platform::Handle<platform::SceneObject> collectibleDestinationPoint;

    // One coin icon from a screen point (pixels) to the counter; the icon, or none.
    platform::SceneObject* CreateUICollectible(const glm::vec3& startPoint);
    void UpdateCurrency(int amountTotal, int amountCurrent);

protected:
    void OnCreated() override;
};

}  // namespace game
