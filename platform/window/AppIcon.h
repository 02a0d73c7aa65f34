#pragma once
// The game's icon, drawn in code at any size: the window shows it, and the install writes it in
// the desktop's icon sizes, so both come from one picture.

#include "platform/gfx/PngFile.h"

namespace platform {

// A square RGBA picture `size` pixels wide: a paint bucket with a brush on a rounded tile.
gfx::Image DrawAppIcon(int size);

}  // namespace platform
