#pragma once
// A canvas: the root of a tree of interface rectangles. Screen-space canvases cover the screen
// and scale density-independent units to pixels (scale = screen height / referenceHeight);
// world-space canvases sit at their object in the world and are projected by the main camera,
// facing the screen, their size following the distance. Canvases draw in sortingOrder (higher
// on top), then in the order they became active; a canvas inside another one is laid out and
// drawn as a part of it.

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class CanvasMode { ScreenSpace, WorldSpace };

inline std::span<const std::pair<std::string_view, CanvasMode>> EnumNames(CanvasMode) {
    static constexpr std::array<std::pair<std::string_view, CanvasMode>, 2> kNames{{
        {"ScreenSpace", CanvasMode::ScreenSpace},
        {"WorldSpace", CanvasMode::WorldSpace},
    }};
    return kNames;
}

class Canvas final : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& type);

    CanvasMode renderMode = CanvasMode::ScreenSpace;
    int sortingOrder = 0;
    float referenceHeight = 960.0f;    // density-independent units of the screen's height
    float worldUnitsPerPixel = 0.01f;  // world-space canvases: world size of one unit

    // Pixels per unit now: for a world-space canvas at its distance from the main camera (0 when
    // it is behind the camera or there is none).
    float ScaleFactor() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// Alpha for everything below it, and whether its elements take input.
class CanvasGroup final : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";
    static void Describe(TypeBuilder<CanvasGroup>& type);
    float alpha = 1.0f;
    bool interactable = true;    // false: buttons and sliders below ignore taps and look disabled
    bool blocksRaycasts = true;  // false: touches pass through everything below
};

}  // namespace platform
