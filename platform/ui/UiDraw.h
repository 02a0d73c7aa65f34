#pragma once
// Drawing helpers behind UiRenderer: shapes, fills, built-in icons and rich text, written into
// an ImGui draw list used as a 2D batcher. Private to platform/ui's drawing files. Boxes are in
// screen pixels with y growing downwards (as the draw list wants); colours are straight RGBA 0..1.

#include <array>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

struct ImDrawList;
struct ImFont;

namespace platform::ui_draw {

struct Box {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
};

// A picture in the atlas texture.
struct Sprite {
    void* texture = nullptr;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec2 pixels{1.0f};  // its size in the file, for preserveAspect
};

// The look of an image, resolved to pixels and final colours.
struct ShapeLook {
    glm::vec4 color{1.0f};
    float radius = 0.0f;
    float shadow = 0.0f;
    float bevel = 0.0f;
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{1.0f};
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
};

unsigned Pack(glm::vec4 colour);
// Greyed and faded, for controls that take no input.
glm::vec4 DisabledLook(glm::vec4 colour);
// Fits a picture of `pixels` inside the box, centred, keeping its proportions.
Box FitAspect(const Box& box, glm::vec2 pixels);

// A soft shadow below a rounded box.
void Shadow(ImDrawList& list, const Box& box, float radius, float size, float alpha);
// A flat shape (with its lip, gloss, fill and outline), or a sprite when one is given.
void Shape(ImDrawList& list, const Box& box, const ShapeLook& look, const Sprite* sprite);
// A slider's bar: background, fill up to `fraction` and, for one that takes input, a handle.
void SliderBar(ImDrawList& list, const Box& box, float fraction, glm::vec4 background, glm::vec4 fill,
               float padding, bool handle);

// Built-in vector icons by name ("Coin", "Circle", "Cross", "Check", "Gear", "Sound", "Vibration",
// "Home", "Play", "Star", "Arrow"); false when the name is not one of them.
bool IsIcon(std::string_view name);
void Icon(ImDrawList& list, std::string_view name, const Box& box, glm::vec4 colour);

// The baked faces and sizes of the interface font.
struct Fonts {
    static constexpr int kSizes = 4;
    std::array<ImFont*, kSizes> regular{};
    std::array<ImFont*, kSizes> bold{};
    std::array<float, kSizes> pixels{};  // baked pixel size of each, rising
};

struct LabelLook {
    TextStyle base;  // size in units, as <size=N> tags
    float pixelsPerUnit = 1.0f;
    TextAlignment alignment = TextAlignment::Center;
    float alpha = 1.0f;
    bool disabled = false;
    float outlineWidth = 0.0f;  // pixels
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float shadow = 0.0f;  // pixels
    bool shrinkToFit = false;
};

// Rich text laid out in lines inside the box: centred vertically, aligned horizontally.
void Label(ImDrawList& list, const Fonts& fonts, const Box& box, std::string_view text,
           const LabelLook& look);

}  // namespace platform::ui_draw
