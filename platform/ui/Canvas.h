#pragma once
// A canvas: the root of a tree of interface rectangles. Screen-space canvases cover the screen
// and scale density-independent units to pixels (scale = screen height / referenceHeight);
// world-space canvases sit at their object in the world and are projected by the main camera.

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas final : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& type);

    CanvasMode renderMode = CanvasMode::ScreenSpace;
    int sortingOrder = 0;
    float referenceHeight = 960.0f;    // density-independent units of the screen's height
    float worldUnitsPerPixel = 0.01f;  // world-space canvases: world size of one unit

    float ScaleFactor() const;  // pixels per unit
};

// Alpha for everything below it, and whether its elements take input.
class CanvasGroup final : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";
    static void Describe(TypeBuilder<CanvasGroup>& type);
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace platform
