/*
 * Registers a palette's three lists under the field names that content uses for them.
 */
#include "game/services/Palette.h"

#include "platform/scene/TypeInfo.h"

namespace game {

void Palette::Describe(platform::TypeBuilder<Palette>& type) {
    type.Field("materials", &Palette::materials)
        .Field("colors", &Palette::colors)
        .Field("gradients", &Palette::gradients);
}

}  // namespace game
