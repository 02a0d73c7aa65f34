/*
 * Registers the line's points, width and space flag as content fields, after those inherited from
 * Renderer.
 */
#include "platform/render/LineRenderer.h"

#include "platform/scene/TypeInfo.h"

namespace platform {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Inherit<Renderer>()
        .Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width, 0.0f, 10000.0f)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace platform
