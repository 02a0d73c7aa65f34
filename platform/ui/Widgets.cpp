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
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("shadow", &Image::shadow)
        .Field("bevel", &Image::bevel)
        .Field("outlineWidth", &Image::outlineWidth)
        .Field("outlineColor", &Image::outlineColor);
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable)
        .Field("pressedScale", &Button::pressedScale)
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
}

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled())
        return false;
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
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("interactable", &Slider::interactable)
        .Field("backgroundColor", &Slider::backgroundColor)
        .Field("fillColor", &Slider::fillColor)
        .Field("padding", &Slider::padding);
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    if (range == 0.0f)
        return 0.0f;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    value = minValue + std::clamp(fraction, 0.0f, 1.0f) * (maxValue - minValue);
}

}  // namespace platform
