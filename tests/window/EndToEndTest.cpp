// The paintcrew binary in its window on a virtual X server, as a player would start it: the
// frame it shows (a screenshot), the summary it prints, and how it fails. Screenshots stay in
// the build folder (tests/window/artefacts) for a look.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/gfx/PngFile.h"
#include "tests/support/TestEngine.h"
#include "tests/window/support/Pixels.h"
#include "tests/window/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using window_test::ProcessResult;
using window_test::Share;

// The path comes from a macro the build must define. The folder outlives a run, so a file found
// here may be left over from an earlier one.
const fs::path kArtefacts = WINDOW_ARTEFACTS;

// Channels run from 0 to 255 and the bounds are strict: a shaded (160, 40, 40) is red, (150, 40,
// 40) is not.
bool IsRed(int r, int g, int b) {
    return r > 150 && g < 110 && b < 110;
}
// Green is judged relative to the other channels, so grey such as (200, 200, 200) fails while
// (100, 140, 100) passes. No pixel is both red and green here, since IsRed needs g below 110 and
// this needs it above 120.
bool IsGreen(int r, int g, int b) {
    return g > 120 && r < g - 30 && b < g - 30;
}

// A summary line's number: "  draw calls per frame: median 5 (max 5)" -> 5; -1 where it is missing.
double SummaryNumber(const std::string& out, const std::string& label) {
    // The fallback is negative so that a check for "greater than 0" also fails when the label is
    // missing.
    return window_test::NumberAfter(out, label).value_or(-1.0);
}

// GoogleTest builds a new fixture for each test, so no test sees another's data or output folder.
// Two runs inside one test do share them.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without the tool
        // reports a skip and not a failure.
        if (!window_test::XvfbRunAvailable())
            GTEST_SKIP() << "xvfb-run is not installed: the window runs need a virtual X server";
        fs::create_directories(kArtefacts);
    }

    // Builds the command in order: the virtual display's prefix, the binary with its content and
    // data folders, then the test's own arguments. It returns the exit code and both output
    // streams for the test to judge.
    ProcessResult RunInWindow(std::vector<std::string> args) {
        std::vector<std::string> argv = window_test::XvfbRunPrefix();
        argv.insert(argv.end(), {PAINTCREW_BINARY, "--content", WINDOW_TEST_CONTENT, "--data-dir",
                                 data_.path().string()});
        argv.insert(argv.end(), args.begin(), args.end());
        return window_test::RunProcess(argv, output_.path());
    }

    TempDir data_;
    TempDir output_;
};

TEST_F(EndToEnd, ARedCubeOnAGreenPlaneShowsInTheWindow) {
    const fs::path shot = kArtefacts / "red_cube.png";
    // Without this, a picture left by an earlier run could satisfy the checks below even if this
    // run wrote none. Removing a file that does not exist is no error.
    fs::remove(shot);
    // The request reads FRAME:FILE, and its frame has to fall within the run: 30 of 40 here.
    const ProcessResult run =
        RunInWindow({"--scene", "RedCube", "--frames", "40", "--screenshot", "30:" + shot.string()});
    // Stops the test here, because the later checks mean nothing after a failed run.
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("  window: 540x960 pixels"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  screenshot: frame 30 -> " + shot.string()), std::string::npos) << run.out;
    EXPECT_GT(SummaryNumber(run.out, "  median frame time: "), 0.0) << run.out;
    EXPECT_GT(SummaryNumber(run.out, "  draw calls per frame: median "), 0.0) << run.out;

    std::string error;
    const std::optional<platform::gfx::Image> image = platform::gfx::ReadPng(shot, &error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    // The cube in the middle, the plane below it, and neither at the top (the far ground and sky).
    EXPECT_GT(Share(*image, 0.4, 0.4, 0.6, 0.5, IsRed), 0.9);
    // Share takes fractions of the picture as left, top, right, bottom, with the top at 0. On 960
    // rows this box covers rows 816 to 960.
    EXPECT_GT(Share(*image, 0.0, 0.85, 1.0, 1.0, IsGreen), 0.9);
    EXPECT_LT(Share(*image, 0.0, 0.0, 1.0, 0.1,
                    [](int r, int g, int b) { return IsRed(r, g, b) || IsGreen(r, g, b); }),
              0.05);
    // Lit and shaded: the cube's faces are not one flat colour.
    EXPECT_GT(
        Share(*image, 0.2, 0.3, 0.8, 0.65, [](int r, int g, int b) { return IsRed(r, g, b) && r < 200; }),
        0.02);
}

TEST_F(EndToEnd, TheInterfaceIsDrawnOverTheScene) {
    const fs::path shot = kArtefacts / "cube_under_hud.png";
    const ProcessResult run =
        RunInWindow({"--scene", "CubeUnderHud", "--frames", "20", "--screenshot", "10:" + shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::string error;
    const std::optional<platform::gfx::Image> image = platform::gfx::ReadPng(shot, &error);
    ASSERT_TRUE(image.has_value()) << error;
    // The canvas's blue badge sits in the middle, over the cube, which shows around it.
    auto blue = [](int r, int g, int b) { return b > 200 && r < 80 && g < 140; };
    // On 540x960 this box is about x 243 to 297 and y 451 to 509, well inside the badge. Were the
    // scene drawn last, the cube would cover it.
    EXPECT_GT(Share(*image, 0.45, 0.47, 0.55, 0.53, blue), 0.95);
    // A patch left of the badge must still show the cube, or a frame holding only the interface
    // would pass.
    EXPECT_GT(Share(*image, 0.3, 0.4, 0.36, 0.45, IsRed), 0.9);
}

TEST_F(EndToEnd, FortyMoreCubesOfTheSameMaterialAddNoDrawCalls) {
    const ProcessResult one = RunInWindow({"--scene", "RedCube", "--frames", "20"});
    const ProcessResult many = RunInWindow({"--scene", "ManyCubes", "--frames", "20", "--screenshot",
                                            "10:" + (kArtefacts / "many_cubes.png").string()});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(many.exitCode, 0) << many.err;
    const double calls = SummaryNumber(one.out, "  draw calls per frame: median ");
    // Needed before the comparison: if both summaries lacked the line, -1 would equal -1 and the
    // test would pass on nothing.
    EXPECT_GT(calls, 0.0) << one.out;
    // The counts must match exactly, so even one extra call for the added cubes fails.
    EXPECT_EQ(SummaryNumber(many.out, "  draw calls per frame: median "), calls) << many.out;
}

// Every renderer in the scene file, children included.
int CountRenderers(const nlohmann::json& object) {
    // Counts the object's own components, then adds each child's total. An object with one
    // renderer and two children of one each gives 3. A missing array or type counts as nothing.
    int count = 0;
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
        count += component.value("type", "") == "MeshRenderer" ? 1 : 0;
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        count += CountRenderers(child);
    return count;
}

TEST_F(EndToEnd, AYardOfCharactersHouseAndTreesDrawsInAFewCalls) {
    std::ifstream file(fs::path(WINDOW_TEST_CONTENT) / "scenes" / "Yard.json");
    // A missing or malformed scene file makes parse throw, which fails the test here.
    const nlohmann::json scene = nlohmann::json::parse(file);
    int renderers = 0;
    for (const nlohmann::json& object : scene["objects"])
        renderers += CountRenderers(object);
    // Guards the limit below, which would prove little for a nearly empty yard.
    ASSERT_GT(renderers, 50);

    const ProcessResult run = RunInWindow(
        {"--scene", "Yard", "--frames", "60", "--screenshot", "50:" + (kArtefacts / "yard.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Drawn one by one, each renderer would cost a call in the main pass and one in the shadow pass.
    const double calls = SummaryNumber(run.out, "  draw calls per frame: median ");
    EXPECT_GT(calls, 0.0) << run.out;
    // With 60 renderers the median must stay below 20 calls, against up to 120 if each were drawn
    // alone in both passes.
    EXPECT_LT(calls, renderers / 3.0) << run.out;
}

TEST_F(EndToEnd, AScreenshotTheRunNeverReachesIsAFailure) {
    const ProcessResult run = RunInWindow({"--scene", "RedCube", "--frames", "5", "--screenshot",
                                           "50:" + (output_.path() / "late.png").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("paintcrew: no screenshot of frame 50: the run ended after 5 frame(s)"),
              std::string::npos)
        << run.err;
    // The path lies in the test's own temporary folder, so no older file can be mistaken for this
    // run's.
    EXPECT_FALSE(fs::exists(output_.path() / "late.png"));
}

// These need no X server.
TEST(Screenshots, AHeadlessRunTakesNoneAndSaysSo) {
    TempDir data, output;
    const fs::path shot = output.path() / "never.png";
    const ProcessResult run = window_test::RunProcess(
        {PAINTCREW_BINARY, "--content", WINDOW_TEST_CONTENT, "--data-dir", data.path().string(), "--headless",
         "--frames", "3", "--screenshot", "1:" + shot.string()},
        output.path());
    // The ignored request does not fail a headless run; it only leaves a line in the log.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(shot));
    std::ifstream log(data.path() / "paintcrew.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("[app] --screenshot needs a window; this headless run takes none"),
              std::string::npos);
}

TEST(Screenshots, ABadRequestIsAUsageError) {
    TempDir output;
    // In turn: no frame at all, a negative frame, a frame that is not a number, and no file name.
    for (const std::string bad : {"shot.png", "-1:shot.png", "x:shot.png", "12:"}) {
        const ProcessResult run =
            window_test::RunProcess({PAINTCREW_BINARY, "--headless", "--screenshot", bad}, output.path());
        // A usage error exits with 2, apart from the 1 of a run that ended before its screenshot.
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.err.find("expected FRAME:FILE"), std::string::npos) << bad << ": " << run.err;
    }
}

}  // namespace
