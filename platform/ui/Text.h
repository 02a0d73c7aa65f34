#pragma once
// A rich-text label ("<b>", "<color=#rrggbb>", "<size=N>" tags, see RichText.h) on a rectangle of
// a canvas, laid out in lines ("\n"), centred vertically.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class TextAlignment { Left, Center, Right };

inline std::span<const std::pair<std::string_view, TextAlignment>> EnumNames(TextAlignment) {
    static constexpr std::array<std::pair<std::string_view, TextAlignment>, 3> kNames{{
        {"Left", TextAlignment::Left},
        {"Center", TextAlignment::Center},
        {"Right", TextAlignment::Right},
    }};
    return kNames;
}

class Text final : public Component {
public:
    static constexpr std::string_view kTypeName = "Text";
    static void Describe(TypeBuilder<Text>& type);

    std::string text;
    float fontSize = 36.0f;  // density-independent units
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    // Legible over the 3D world: an outline and a drop shadow (units, 0 for none), and a long
    // text that shrinks to fit its rectangle instead of running over it.
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float shadow = 0.0f;
    bool shrinkToFit = false;
};

}  // namespace platform
