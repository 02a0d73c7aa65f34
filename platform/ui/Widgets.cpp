/*
 * Names the widgets' fields for the type system, some with limits, and holds the small logic of
 * buttons and sliders. A click passes through the check for interactability, which looks at the
 * button and at the canvas groups above it, before the listeners run. Sliders keep their value in
 * their own units and convert to and from a 0..1 fraction on demand.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace platform {

void Image::Describe(TypeBuilder<Image>& type) {
    type.Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("cornerRadius", &Image::cornerRadius, 0.0f, 10000.0f)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount, 0.0f, 1.0f)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("shadow", &Image::shadow, 0.0f, 1000.0f)
        .Field("bevel", &Image::bevel, 0.0f, 1000.0f)
        .Field("outlineWidth", &Image::outlineWidth, 0.0f, 1000.0f)
        .Field("outlineColor", &Image::outlineColor);
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable)
        .Field("pressedScale", &Button::pressedScale, 0.0f, 10.0f)
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
}

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled())
        return false;
    // Starts at the button's own object, so a group beside the button counts too. One enabled
    // group that forbids input is enough; a group nearer the button cannot allow it again.
    for (const SceneObject* at = &object(); at; at = at->parent()) {
        const CanvasGroup* group = Own<CanvasGroup>(*at);
        if (group && group->enabled() && !group->interactable)
            return false;
    }
    return true;
}

void Button::Click() {
    if (IsInteractable())
        onClick.Invoke();
}

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Field("minValue", &Slider::minValue, -1e+09f, 1e+09f)
        .Field("maxValue", &Slider::maxValue, -1e+09f, 1e+09f)
        .Field("value", &Slider::value, -1e+09f, 1e+09f)
        .Field("interactable", &Slider::interactable)
        .Field("backgroundColor", &Slider::backgroundColor)
        .Field("fillColor", &Slider::fillColor)
        .Field("padding", &Slider::padding, 0.0f, 10000.0f);
}

// A reversed range works as well: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    if (range == 0.0f)
        return 0.0f;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

// The inverse of NormalizedValue: from 10 to 20, a fraction of 0.25 sets 12.5. With equal limits
// the value becomes minValue.
void Slider::SetNormalizedValue(float fraction) {
    value = minValue + std::clamp(fraction, 0.0f, 1.0f) * (maxValue - minValue);
}

}  // namespace platform
