#pragma once
// Looking at screenshots: the share of a region's pixels that pass a colour test.

#include <cstddef>
#include <cstdint>

#include "platform/gfx/PngFile.h"

namespace window_test {

// Share of the pixels in a region (fractions of the image, top-left origin) that pass `test`.
template <class Test>
double Share(const platform::gfx::Image& image, double left, double top, double right, double bottom,
             Test test) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y) {
        for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            hits += test(p[0], p[1], p[2]) ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(hits) / total : 0.0;
}

}  // namespace window_test
