#include "platform/navigation/NavSceneShapes.h"

namespace platform {

// TEMPORARY until colliders are in: no shapes.
std::vector<NavShape> CollectStaticShapes(const World&, const NavBuildSettings&) {
    return {};
}

}  // namespace platform
