#pragma once
// Reads back what the window shows (before the buffers swap), for screenshots.

#include "platform/gfx/PngFile.h"

namespace platform::gfx {

// The window framebuffer's back buffer, width x height pixels, top row first, alpha 255.
Image CaptureWindow(int width, int height);

}  // namespace platform::gfx
