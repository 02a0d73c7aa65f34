#pragma once
// How the navigation mesh of a scene is built: which layers are floors and which block, and the
// size of the agents it is made for. The project file's "navigation" block sets them.

#include "platform/physics/LayerMask.h"

namespace platform {

struct NavBuildSettings {
    LayerMask walkable{0};     // static colliders on these layers are floors
    LayerMask obstacles{0};    // static colliders on these layers (and not walkable) are cut out
    float agentRadius = 0.4f;  // the mesh keeps this far from walls and edges
    float agentHeight = 2.0f;  // lower gaps are not walkable
    float maxClimb = 0.4f;     // steps up to this height are walked over
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.2f;     // horizontal resolution of the build
    float cellHeight = 0.1f;   // vertical resolution
};

}  // namespace platform
