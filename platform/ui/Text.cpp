/*
 * Lists the label's fields by name for its type description, with lower and upper limits on font
 * size, outline width and shadow; the other fields carry none.
 */
#include "platform/ui/Text.h"

#include "platform/scene/TypeInfo.h"

namespace platform {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, 0.0f, 2000.0f)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("outlineWidth", &Text::outlineWidth, 0.0f, 1000.0f)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadow", &Text::shadow, 0.0f, 1000.0f)
        .Field("shrinkToFit", &Text::shrinkToFit);
}

}  // namespace platform
