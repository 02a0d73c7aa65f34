#pragma once
// The frame-rate counter of the debug panel: the label on its own object shows 1 / the real
// frame time, as a whole number.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UIShowFPS : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIShowFPS";
    static void Describe(platform::TypeBuilder<UIShowFPS>& type);

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    platform::Handle<platform::Text> fpsText;
};

}  // namespace game
