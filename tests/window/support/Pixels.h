#pragma once
// Looking at screenshots and run summaries: a screenshot read back, the share of a region's
// pixels that pass a colour test, a number from a summary line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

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

// A screenshot the run wrote; an empty image (and a failed expectation) when it cannot be read.
inline platform::gfx::Image ReadShot(const std::filesystem::path& file) {
    std::string error;
    std::optional<platform::gfx::Image> image = platform::gfx::ReadPng(file, &error);
    EXPECT_TRUE(image.has_value()) << file << ": " << error;
    return image.value_or(platform::gfx::Image{});
}

// The interface's white: panels, labels, the start hint.
inline bool IsWhite(int r, int g, int b) {
    return r > 235 && g > 235 && b > 235;
}

// The number behind `label` in a run's output: ("..., reward handed over at 43.9 s", "reward
// handed over at ") -> 43.9; none where the label is missing.
inline std::optional<double> NumberAfter(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label);
    if (at == std::string::npos)
        return std::nullopt;
    return std::stod(out.substr(at + label.size()));
}

}  // namespace window_test
