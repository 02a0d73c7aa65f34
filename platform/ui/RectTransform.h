#pragma once
// A rectangle of the interface, laid out inside its parent's rectangle (or the canvas) from
// anchors, pivot, anchored position and size, as mobile interfaces are built. Units are
// density-independent: the canvas scales them to pixels. Screen rectangles are in pixels with y
// growing upwards from the bottom edge.
//
// The anchors are fractions of the parent's rectangle; with anchorMin == anchorMax the element
// keeps sizeDelta as its size, otherwise it stretches and sizeDelta is added to the stretched
// size. anchoredPosition moves the pivot from its anchored place. The object's local scale
// scales the rectangle and everything below it about the pivot; its local position and
// rotation are not used (move an element through anchoredPosition or SetScreenPosition). An
// object without a RectTransform inside a canvas covers its parent's rectangle.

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
    // Outside a canvas (or on a world-space canvas behind the camera): an empty rectangle at 0.
    ScreenRect ScreenRectangle() const;
    // Its pivot on the screen now, in pixels.
    glm::vec2 ScreenPosition() const;
    // Places its pivot at a screen point in pixels (world-space labels, flying coins); does
    // nothing outside a canvas.
    void SetScreenPosition(glm::vec2 pixels);
    // Width and height in units, as laid out in its parent (before scale).
    glm::vec2 RectSize() const;
};

}  // namespace platform
