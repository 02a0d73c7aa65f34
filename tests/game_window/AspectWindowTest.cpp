// The camera aspect scaler on screen: a tall phone (1080 x 2400), the reference 540 x 960 and a
// landscape desktop window (1280 x 720) show the same width of the level at the place the
// camera frames. Measured in screenshots of window runs under a virtual X server.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/PngFile.h"
#include "tests/support/TestEngine.h"
#include "tests/window/support/Pixels.h"
#include "tests/window/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

const fs::path kArtefacts = GAME_WINDOW_ARTEFACTS;

struct Rgb {
    int r, g, b;
};
Rgb At(const platform::gfx::Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The runner's white overalls, and the track's orange side walls.
bool IsRunner(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200 && std::abs(c.r - c.b) < 20;
}
bool IsWall(Rgb c) {
    return c.r > 150 && c.g > 60 && c.g < 140 && c.b < 110 && c.r - c.g > 60;
}

// The share of the screen's width between the two walls, on the row of the runner's body.
std::optional<double> TrackShareAtRunner(const platform::gfx::Image& image) {
    std::vector<int> xs, ys;
    // Below the interface's top bar and level texts, inside the middle of the screen.
    for (int y = image.height * 2 / 5; y < image.height * 19 / 20; ++y) {
        for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
            if (IsRunner(At(image, x, y))) {
                xs.push_back(x);
                ys.push_back(y);
            }
        }
    }
    if (xs.size() < 20)
        return std::nullopt;
    std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
    std::nth_element(ys.begin(), ys.begin() + ys.size() / 2, ys.end());
    const int cx = xs[xs.size() / 2], cy = ys[ys.size() / 2];
    int left = cx, right = cx;
    while (left > 0 && !IsWall(At(image, left, cy)))
        --left;
    while (right < image.width - 1 && !IsWall(At(image, right, cy)))
        ++right;
    if (left == 0 || right == image.width - 1)
        return std::nullopt;
    return static_cast<double>(right - left) / image.width;
}

class AspectWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_test::XvfbRunAvailable())
            GTEST_SKIP() << "xvfb-run is not installed: the window runs need a virtual X server";
        fs::create_directories(kArtefacts);
    }

    // A screenshot of a level just after its start, at a window size.
    platform::gfx::Image Shot(int width, int height, const std::string& scene = "Runner") {
        TempDir data;
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const fs::path file = kArtefacts / (scene + "_" + size + ".png");
        fs::remove(file);
        const fs::path input = data.path() / "start.json";
        {
            std::ofstream script(input);
            script << R"([{"frame": 20, "touch": {"id": 0, "phase": "down", "x": 10, "y": 10}},
                          {"frame": 22, "touch": {"id": 0, "phase": "up", "x": 10, "y": 10}}])";
        }
        // A screen big enough for the tallest window.
        std::vector<std::string> argv{"xvfb-run", "-a", "-s", "-screen 0 2600x2600x24"};
        for (const std::string& arg :
             {std::string(PAINTCREW_BINARY), std::string("--content"),
              testing_support::GameContent().string(), std::string("--data-dir"), data.path().string(),
              std::string("--scene"), scene, std::string("--screen"), size, std::string("--input"),
              input.string(), std::string("--seed"), std::string("5"), std::string("--set"),
              std::string("LastZone=1"), std::string("--frames"), std::string("45"),
              std::string("--screenshot"), "40:" + file.string()})
            argv.push_back(arg);
        const window_test::ProcessResult run =
            window_test::RunProcess(argv, data.path(), {}, std::chrono::seconds(240));
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return window_test::ReadShot(file);
    }
};

TEST_F(AspectWindow, TallReferenceAndWideScreensShowTheSameWidthOfTheTrack) {
    const platform::gfx::Image reference = Shot(540, 960);
    const std::optional<double> base = TrackShareAtRunner(reference);
    ASSERT_TRUE(base.has_value()) << "no runner between two walls in the reference shot";
    EXPECT_GT(*base, 0.3);
    EXPECT_LT(*base, 0.95);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1080, 2400}, {1280, 720}}) {
        const platform::gfx::Image image = Shot(width, height);
        ASSERT_EQ(image.width, width);
        const std::optional<double> share = TrackShareAtRunner(image);
        ASSERT_TRUE(share.has_value()) << width << "x" << height;
        EXPECT_NEAR(*share / *base, 1.0, 0.08) << width << "x" << height << ": " << *share
                                               << " of the width, " << *base << " on the reference screen";
    }
}

// The two gold coins that lie on the ground 6 units apart beside the first job's painter, at
// the depth its follow camera frames.
bool IsGold(Rgb c) {
    return c.r > 200 && c.g > 140 && c.g < 220 && c.b < 120;
}

std::optional<double> CoinsShare(const platform::gfx::Image& image) {
    double leftSum = 0, rightSum = 0;
    int leftCount = 0, rightCount = 0;
    for (int y = image.height * 45 / 100; y < image.height * 95 / 100; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!IsGold(At(image, x, y)))
                continue;
            if (x < image.width / 2) {
                leftSum += x;
                ++leftCount;
            } else {
                rightSum += x;
                ++rightCount;
            }
        }
    }
    if (leftCount < 10 || rightCount < 10)
        return std::nullopt;
    return (rightSum / rightCount - leftSum / leftCount) / image.width;
}

TEST_F(AspectWindow, TallReferenceAndWideScreensShowTheSameWidthOfTheFirstJob) {
    const std::optional<double> base = CoinsShare(Shot(540, 960, "FirstJob"));
    ASSERT_TRUE(base.has_value()) << "no coins beside the painter in the reference shot";
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1080, 2400}, {1280, 720}}) {
        const std::optional<double> share = CoinsShare(Shot(width, height, "FirstJob"));
        ASSERT_TRUE(share.has_value()) << width << "x" << height;
        EXPECT_NEAR(*share / *base, 1.0, 0.08) << width << "x" << height << ": " << *share
                                               << " of the width, " << *base << " on the reference screen";
    }
}

}  // namespace
