#pragma once
// The shapes a scene's navigation mesh is built from: its static colliders (no rigid body, not
// triggers) on the walkable and obstacle layers, in world space.

#include <vector>

#include "platform/navigation/NavShape.h"

namespace platform {

class World;
struct NavBuildSettings;

std::vector<NavShape> CollectStaticShapes(const World& world, const NavBuildSettings& settings);

}  // namespace platform
