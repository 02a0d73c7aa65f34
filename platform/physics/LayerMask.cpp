/*
 * Reads a layer mask from JSON layer names through the project's layer table, reporting a failure
 * to the context and returning false.
 */
#include "platform/physics/LayerMask.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentFiles.h"
#include "platform/content/FieldReaders.h"
#include "platform/scene/Layers.h"

namespace platform {

bool ReadField(LayerMask& out, const nlohmann::json& value, ContentContext& context) {
    const LayerTable* layers = context.layers();
    if (!layers) {
        context.Fail("a layer mask needs the project's layer names, which are not known here");
        return false;
    }
    // Gathered apart from out, so a list that fails halfway leaves the caller's mask untouched.
    std::uint32_t bits = 0;
    const bool read = json_read::ForEach(value, context, [&](const nlohmann::json& element, std::size_t) {
        std::string name;
        if (!json_read::AsString(element, name, context))
            return false;
        const int layer = layers->IndexOf(name);
        if (layer < 0) {
            context.Fail("unknown layer " + content_files::Quoted(name) +
                         " (layers are named in project.json)");
            return false;
        }
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name sets the same bit again. The shift needs
        // an index below 32.
        bits |= 1u << layer;
        return true;
    });
    if (read)
        out.bits = bits;
    return read;
}

}  // namespace platform
