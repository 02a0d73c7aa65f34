/*
 * Copies the label template under this component's object, writes the text into the copy and hands
 * it to PopText, which animates and removes it. The component created last is the one reached
 * through instance.
 */
#include "game/ui/CanvasMessageText.h"

#include "game/ui/PopText.h"
#include "game/ui/UiMotion.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void CanvasMessageText::Describe(platform::TypeBuilder<CanvasMessageText>& type) {
    type.Field("textTemplate", &CanvasMessageText::textTemplate)
        .Field("messagePoint", &CanvasMessageText::messagePoint);
}

void CanvasMessageText::OnCreated() {
    instance = this;
}

platform::SceneObject* CanvasMessageText::CreateText(const std::string& text) {
    if (!textTemplate)
        return nullptr;
    platform::SceneObject* label = world().Instantiate(textTemplate, &object());
    if (!label)
        return nullptr;
    // Without a message point, or when either side has no RectTransform, the copy stays where its
    // template puts it.
    if (messagePoint) {
        auto* rect = label->GetComponent<platform::RectTransform>();
        const auto* point = messagePoint->GetComponent<platform::RectTransform>();
        if (rect && point)
            rect->SetScreenPosition(point->ScreenPosition());
    }
    if (auto* shown = label->GetComponentInChildren<platform::Text>(true))
        shown->text = text;
    // The shrink starts at 0.5 s and takes 0.2 s, so the returned label lives about 0.7 s.
    PopText(engine().tweens(), *label, 0.5f);
    return label;
}

}  // namespace game
