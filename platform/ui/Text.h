#pragma once
// A rich-text label ("<b>", "<color=#rrggbb>", "<size=N>" tags) on a rectangle of a canvas.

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
};

}  // namespace platform
