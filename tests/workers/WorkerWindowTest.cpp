// Workers in the game's real window on a virtual X server: a small yard (the game's content
// with the workers' test scene added) where two hired workers paint a wall with their arms and
// sprays and a third, never hired, is gone. The same run without the spray tells the spray's
// pixels apart from the painted wall's. Screenshots stay in the build folder (artefacts).

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

const fs::path kArtefacts = WORKERS_WINDOW_ARTEFACTS;
constexpr const char* kShotFrame = "120";

// The level's red paint, and the workers' orange shirts and caps.
bool IsPaint(int r, int g, int b) {
    return r > 150 && g < 90 && b < 90;
}
bool IsWorkerOrange(int r, int g, int b) {
    return r > 170 && g > 80 && g < 160 && b < 90;
}

class WorkerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window_test::XvfbRunAvailable())
            GTEST_SKIP() << "xvfb-run is not installed: the window runs need a virtual X server";
        fs::create_directories(kArtefacts);
        // The game's content with the yard scene added to its build list.
        fs::copy(testing_support::GameContent(), content_.path(), fs::copy_options::recursive);
        fs::copy_file(fs::path(WORKERS_TEST_DATA) / "window" / "WorkerYard.json",
                      content_.path() / "scenes" / "WorkerYard.json");
        nlohmann::json project;
        std::ifstream(content_.path() / "project.json") >> project;
        project["scenes"].push_back("scenes/WorkerYard.json");
        std::ofstream(content_.path() / "project.json") << project.dump(2);
        std::ofstream(output_.path() / "no-input.json") << "[]";
    }

    // Fixed 1/60 s frames (a scripted run), two of the three workers hired.
    std::vector<std::string> Args(const fs::path& content, std::vector<std::string> more) {
        TempDir& data = *data_.emplace_back(std::make_unique<TempDir>());
        std::vector<std::string> args{PAINTCREW_BINARY,
                                      "--content",
                                      content.string(),
                                      "--data-dir",
                                      data.path().string(),
                                      "--scene",
                                      "WorkerYard",
                                      "--input",
                                      (output_.path() / "no-input.json").string(),
                                      "--set",
                                      "Worker1_level=0",
                                      "--set",
                                      "Worker2_level=1"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    ProcessResult Window(const fs::path& content, const fs::path& shot) {
        fs::remove(shot);
        std::vector<std::string> argv = window_test::XvfbRunPrefix();
        const std::vector<std::string> game =
            Args(content, {"--frames", "130", "--screenshot", std::string(kShotFrame) + ":" + shot.string()});
        argv.insert(argv.end(), game.begin(), game.end());
        return window_test::RunProcess(argv, output_.path(), {}, std::chrono::seconds(300));
    }

    TempDir content_;
    TempDir output_;
    std::vector<std::unique_ptr<TempDir>> data_;
};

TEST_F(WorkerWindow, HiredWorkersPaintTheWallWithArmAndSpray) {
    // Headless first: who walks where, at the debug level.
    const ProcessResult headless = window_test::RunProcess(
        Args(content_.path(), {"--headless", "--frames", kShotFrame, "--log-level", "debug"}),
        output_.path());
    ASSERT_EQ(headless.exitCode, 0) << headless.out << headless.err;
    EXPECT_NE(headless.out.find("[workers] Worker1 heading for ("), std::string::npos) << headless.out;
    EXPECT_NE(headless.out.find("[workers] Worker2 heading for ("), std::string::npos);
    EXPECT_EQ(headless.out.find("Worker3 heading"), std::string::npos) << "Worker3 was never hired";
    EXPECT_NE(headless.out.find("Find near wall"), std::string::npos);

    const fs::path painting = kArtefacts / "workers_painting.png";
    const ProcessResult run = Window(content_.path(), painting);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    // The same run with the sprays switched off in the worker template.
    TempDir dry;
    fs::copy(content_.path(), dry.path(), fs::copy_options::recursive);
    nlohmann::json worker;
    std::ifstream(dry.path() / "templates" / "Worker.json") >> worker;
    bool found = false;
    std::function<void(nlohmann::json&)> silence = [&](nlohmann::json& object) {
        if (object.value("name", "") == "Spray") {
            for (nlohmann::json& component : object["components"]) {
                component["rateOverTime"] = 0;
                found = true;
            }
        }
        if (object.contains("children"))
            for (nlohmann::json& child : object["children"])
                silence(child);
    };
    silence(worker);
    ASSERT_TRUE(found);
    std::ofstream(dry.path() / "templates" / "Worker.json") << worker.dump(2);
    const fs::path withoutSpray = kArtefacts / "workers_painting_without_spray.png";
    const ProcessResult dryRun = Window(dry.path(), withoutSpray);
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.out << dryRun.err;

    const platform::gfx::Image shot = window_test::ReadShot(painting);
    const platform::gfx::Image plain = window_test::ReadShot(withoutSpray);
    ASSERT_EQ(shot.width, plain.width);
    // Two workers in orange on screen, and paint on the wall.
    EXPECT_GT(Share(shot, 0.0, 0.0, 1.0, 1.0, IsWorkerOrange), 0.002);
    EXPECT_GT(Share(plain, 0.0, 0.0, 1.0, 1.0, IsPaint), 0.001)
        << "the wall takes paint without the spray too";
    // The spray: red drops in the air that the run without it does not show.
    const double sprayShare =
        Share(shot, 0.0, 0.0, 1.0, 1.0, IsPaint) - Share(plain, 0.0, 0.0, 1.0, 1.0, IsPaint);
    EXPECT_GT(sprayShare, 0.0008) << "the spray adds red pixels";
}

}  // namespace
