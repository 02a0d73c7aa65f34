#pragma once
// The interface's widgets: images (flat, rounded or from a sprite; filled mode for progress),
// buttons (click listeners, an interactable state that looks disabled, a press animation) and
// sliders. Each sits on an object with a RectTransform.

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/ContentEvent.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Component {
public:
    static constexpr std::string_view kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& type);

    glm::vec4 color{1.0f};
    std::string sprite;         // a PNG under content/sprites, by name; empty: a flat shape
    float cornerRadius = 0.0f;  // units; flat shapes only
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool raycastTarget = true;  // a touch on it counts as over the interface
};

class Button final : public Component {
public:
    static constexpr std::string_view kTypeName = "Button";
    static void Describe(TypeBuilder<Button>& type);

    bool interactable = true;
    ContentEvent onClick;

    // What a tap on the button does (the interface system calls it; tests may too).
    void Click();
    bool pressed() const { return pressed_; }

private:
    friend class UiSystem;
    bool pressed_ = false;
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

    float NormalizedValue() const;
};

}  // namespace platform
