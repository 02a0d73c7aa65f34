#include "platform/render/LineRenderer.h"

#include "platform/scene/TypeInfo.h"

namespace platform {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Inherit<Renderer>()
        .Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace platform
