#pragma once
// Shows the convenience look-ups on screen and in the log: a random country flag and player
// name from the game manager, and the zoning palette's ground material, first colour and
// first gradient. It waits until the zoning manager is ready.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class MeshRenderer;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class EssentialsExample : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "EssentialsExample";
    static void Describe(platform::TypeBuilder<EssentialsExample>& type);

    platform::Handle<platform::Image> flagImage;
    platform::Handle<platform::Text> nameText;
    platform::Handle<platform::MeshRenderer> groundSample;  // takes the ground material
    platform::Handle<platform::Image> colorSample;          // takes the first colour
    float redrawSeconds = 2.0f;                             // a new flag and name this often (0: once)

    void Show();

protected:
    void OnFirstActive() override;
};

}  // namespace game
