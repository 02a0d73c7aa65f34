#pragma once
// Pops a short text at a fixed point of the screen canvas: it grows from a tenth of its size,
// holds, and shrinks away.

#include <string>
#include <string_view>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class CanvasMessageText : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CanvasMessageText";
    static void Describe(platform::TypeBuilder<CanvasMessageText>& type);

    static inline platform::Handle<CanvasMessageText> instance;

    platform::TemplateRef textTemplate;  // a label
    platform::Handle<platform::SceneObject> messagePoint;

    // The text's object, or none without a template.
    platform::SceneObject* CreateText(const std::string& text);

protected:
    void OnCreated() override;
};

}  // namespace game
