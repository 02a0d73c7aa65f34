/*
 * Reads the back buffer into an RGBA image; the window's GL context must be current.
 */
#include "platform/gfx/FramebufferCapture.h"

#include <algorithm>

#include <epoxy/gl.h>

namespace platform::gfx {

Image CaptureWindow(int width, int height) {
    Image image;
    image.width = std::max(width, 1);
    image.height = std::max(height, 1);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
    // These three settings stay changed after the call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // GL gives the bottom row first, so row y goes to height - 1 - y: of 3 rows, row 0 lands in
    // row 2.
    for (int y = 0; y < image.height; ++y) {
        const auto from = bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        std::copy_n(from, row,
                    image.rgba.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(image.height - 1 - y)));
    }
    // Alpha is byte 3 of each pixel; what drawing left there would make the picture see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace platform::gfx
