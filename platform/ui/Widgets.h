#pragma once
// The interface's widgets: images (flat, rounded or from a sprite; filled mode for progress),
// buttons (click listeners, an interactable state that looks disabled, a press animation) and
// sliders. Each sits on an object with a RectTransform.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/ContentEvent.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class ImageType { Simple, Filled };
// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

inline std::span<const std::pair<std::string_view, ImageType>> EnumNames(ImageType) {
    static constexpr std::array<std::pair<std::string_view, ImageType>, 2> kNames{{
        {"Simple", ImageType::Simple},
        {"Filled", ImageType::Filled},
    }};
    return kNames;
}

inline std::span<const std::pair<std::string_view, FillMethod>> EnumNames(FillMethod) {
    static constexpr std::array<std::pair<std::string_view, FillMethod>, 3> kNames{{
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
        {"Radial360", FillMethod::Radial360},
    }};
    return kNames;
}

class Image final : public Component {
public:
    static constexpr std::string_view kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& type);

    glm::vec4 color{1.0f};
    // A PNG under content/sprites by name without ".png", or a built-in one ("Coin", "Circle");
    // empty: a flat shape.
    std::string sprite;
    float cornerRadius = 0.0f;                // units; flat shapes only
    ImageType imageType = ImageType::Simple;  // "imageType" in content: "type" names the component
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool raycastTarget = true;    // a touch on it counts as over the interface
    bool preserveAspect = false;  // sprites: fit inside the rectangle without stretching
    // The finished look: a soft shadow below the shape, a darker lip under a raised shape (as on
    // big mobile buttons) and an outline; sizes in units, 0 for none.
    float shadow = 0.0f;
    float bevel = 0.0f;
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{1.0f};
};

class Button final : public Component {
public:
    static constexpr std::string_view kTypeName = "Button";
    static void Describe(TypeBuilder<Button>& type);

    bool interactable = true;
    float pressedScale = 0.92f;  // how far the button shrinks while held
    ContentEvent onClick;

    // What a tap on the button does (the interface system calls it; tests may too): the click
    // listeners run when the button is interactable.
    void Click();
    // Its own flag, active and enabled, and no canvas group above it that forbids input.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    // The press animation's scale now (1 at rest, eased towards pressedScale while held).
    float pressAnimation() const { return pressAnimation_; }

private:
    friend class UiSystem;
    bool pressed_ = false;
    float pressAnimation_ = 1.0f;
};

class Slider final : public Component {
public:
    static constexpr std::string_view kTypeName = "Slider";
    static void Describe(TypeBuilder<Slider>& type);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool interactable = false;  // progress bars only show
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.35f};
    glm::vec4 fillColor{1.0f};
    float padding = 4.0f;  // units between the background's edge and the fill

    // Where value lies between minValue and maxValue, clamped to 0..1 (0 for an empty range).
    float NormalizedValue() const;
    // Sets value from a fraction of the range (a drag along the slider).
    void SetNormalizedValue(float fraction);
};

}  // namespace platform
