/*
 * Answers where an element lies by asking FrameOf on each call, keeping no result here. Without a
 * frame the getters return zeros and SetScreenPosition changes nothing.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace platform {

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

ScreenRect RectTransform::ScreenRectangle() const {
    const std::optional<UiFrame> frame = FrameOf(object());
    return frame ? frame->Screen() : ScreenRect{};
}

glm::vec2 RectTransform::ScreenPosition() const {
    const std::optional<UiFrame> frame = FrameOf(object());
    return frame ? frame->origin : glm::vec2(0.0f);
}

glm::vec2 RectTransform::RectSize() const {
    const std::optional<UiFrame> frame = FrameOf(object());
    return frame ? frame->Size() : glm::vec2(0.0f);
}

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
    const SceneObject* parent = object().parent();
    const Canvas* root = RootCanvasOf(object());
    // The root canvas has no enclosing rectangle to be placed in, so it is left alone too.
    if (!parent || !root || &root->object() == &object())
        return;
    const std::optional<UiFrame> frame = FrameOf(*parent);
    // Either scale being zero would break the division below.
    if (!frame || frame->pixelsPerUnit.x == 0.0f || frame->pixelsPerUnit.y == 0.0f)
        return;
    // With the parent's origin at x = 100 and 2 pixels per unit, pixel 300 is 100 units; an anchor
    // reference of 30 then leaves 70.
    const glm::vec2 local = (pixels - frame->origin) / frame->pixelsPerUnit;
    anchoredPosition = local - AnchorReference(*frame, *this);
}

}  // namespace platform
