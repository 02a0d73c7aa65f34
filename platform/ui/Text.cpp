#include "platform/ui/Text.h"

#include "platform/scene/TypeInfo.h"

namespace platform {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadow", &Text::shadow)
        .Field("shrinkToFit", &Text::shrinkToFit);
}

}  // namespace platform
