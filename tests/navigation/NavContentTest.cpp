// The project's "navigation" block, and scenes that cannot have a navigation mesh.

#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/navigation/NavTestSupport.h"

using namespace nav_test;

namespace {

TEST(NavContent, TheNavigationBlockNamesLayersAndAgentSize) {
    testing_support::TestEngine t(NavContent());
    const std::optional<platform::NavBuildSettings>& settings = t->content().navigation();
    ASSERT_TRUE(settings.has_value());
    // Layer names become a mask with one bit per layer index: layer 8 gives 256, and the obstacle
    // layers 11 and 0 give 2048 + 1.
    EXPECT_EQ(settings->walkable.bits, 1u << 8);
    EXPECT_EQ(settings->obstacles.bits, (1u << 11) | 1u);
    EXPECT_FLOAT_EQ(settings->agentRadius, 0.4f);
    // Compared with freshly made settings instead of a number, so the test follows the default if
    // that is changed.
    EXPECT_FLOAT_EQ(settings->agentHeight, platform::NavBuildSettings().agentHeight);
}

TEST(NavContent, ABadNavigationBlockStopsTheStartAndNamesTheKey) {
    struct Case {
        const char* block;
        // A part of the error text that must appear. It starts with the path of the key, with the
        // index added for a list entry.
        const char* says;
    };
    // Apart from the unknown layer name and the missing list, the object cases name the valid
    // layer "Ground", so they get past the name lookup or fail on the type, and the error comes
    // from the key being tried.
    const Case cases[] = {
        {R"({"walkable": ["Grund"]})", "navigation.walkable[0]: no layer of the project is named \"Grund\""},
        {R"({"obstacles": ["Block"]})", "navigation.walkable: missing"},
        {R"({"walkable": "Ground"})", "navigation.walkable: expected a list of layer names"},
        {R"({"walkable": ["Ground"], "agentRadius": -1})",
         "navigation.agentRadius: expected a number above 0"},
        {R"({"walkable": ["Ground"], "cellSize": "fine"})", "navigation.cellSize: expected a number"},
        {R"({"walkable": ["Ground"], "radius": 0.4})", "navigation.radius: unknown key"},
        {R"([])", "navigation: expected {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // A new folder for each case, so no project file is left over from the one before.
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.path() / "scenes");
        // The scene is empty but valid, which leaves the navigation block as the one thing that
        // can stop the start. Both files are closed at the end of their statements, before the
        // engine reads them.
        std::ofstream(dir.path() / "scenes" / "Bare.json") << R"({"objects": []})";
        std::ofstream(dir.path() / "project.json")
            << R"({"scenes": ["scenes/Bare.json"], "layers": {"8": "Ground", "11": "Block"}, "navigation": )"
            << c.block << "}";
        platform::EngineConfig config;
        config.contentDir = dir.path();
        std::string error;
        // Failure is reported by a null result with the reason in `error`; no exception is
        // expected.
        EXPECT_EQ(platform::Engine::Create(config, nullptr, &error), nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(NavContent, ASceneWithoutWalkableGeometryLogsWhyAndRunsWithStandingAgents) {
    testing_support::TestEngine t(NavContent());
    const NavShape yard[] = {Floor()};
    // Builds a mesh by hand first, so that HasMesh() being false after the load shows that the
    // load dropped it, and not that there never was one.
    ASSERT_TRUE(t->navigation().Build(yard, *t->content().navigation()));

    // Starts after the build above, so the lines captured are those of the load.
    platform::LogCapture log;
    ASSERT_TRUE(t->scenes().LoadNow(0));
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning,
                     "[navigation] Bare: no navigation mesh (no static solid collider on the walkable layers "
                     "(Ground)); agents stand"));
    EXPECT_FALSE(t->navigation().HasMesh()) << "the last scene's mesh is gone";

    platform::SceneObject* owner = t.world().FindByPath("Owner");
    ASSERT_NE(owner, nullptr);
    platform::NavAgent* agent = owner->GetComponent<platform::NavAgent>();
    // Drops the load's own warning, so the count at the end covers just the frames that follow.
    log.Clear();
    // Asks again in every frame, as a game that steers its agents would. Each request must be
    // refused without a log line, or a scene without a mesh would flood the log.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
        t.Frame();
    }
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(owner->position(), glm::vec3(0, 1, 0));
    // All 30 frames were counted, so the refused requests did not stop the loop.
    EXPECT_EQ(t->time().FrameCount(), 30);
    int lines = 0;
    for (const platform::LogLine& line : log.Lines())
        lines += line.text.starts_with("[navigation]") ? 1 : 0;
    // Counts by the "[navigation]" prefix, so lines from other parts of the engine don't matter.
    EXPECT_EQ(lines, 0) << "the scene said why once, at its load";
}

}  // namespace
