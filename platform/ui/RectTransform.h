#pragma once
// A rectangle of the interface, laid out inside its parent's rectangle (or the canvas) from
// anchors, pivot, anchored position and size, as mobile interfaces are built. Units are
// density-independent: the canvas scales them to pixels. Screen rectangles are in pixels with y
// growing upwards from the bottom edge.

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

struct ScreenRect {
    glm::vec2 min{0.0f};  // bottom-left, pixels
    glm::vec2 max{0.0f};
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

class RectTransform final : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";
    static void Describe(TypeBuilder<RectTransform>& type);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Where it lies on the screen now (laid out from the canvas down, with the object's scale).
    ScreenRect ScreenRectangle() const;
    // Places its pivot at a screen point in pixels (world-space labels, flying coins).
    void SetScreenPosition(glm::vec2 pixels);
};

}  // namespace platform
