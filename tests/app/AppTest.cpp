// The paintcrew binary, run as a user or a script runs it: options, the store across runs, the
// boot route, the summary, and how it fails.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/PaintcrewProcess.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Process;
using testing_support::ReadFile;
using testing_support::RunResult;
using testing_support::TempDir;

// Waits (30 s at most) until a run's log shows its first scene.
void WaitUntilPastStartUp(const fs::path& log) {
    // The clock is the steady one, so a change of the system time can't shorten or stretch the
    // wait. Running out of time isn't reported here; the function simply returns and the caller's
    // own checks fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(log).find("[scene] loaded") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A run on the game's content with its own data folder.
class App : public ::testing::Test {
protected:
    // The common options go in front, so what a test asks for comes last on the command line.
    // Tests that need another data folder or content folder, or no `--headless`, build their
    // arguments by hand instead.
    std::vector<std::string> With(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--content", testing_support::GameContent().string(), "--data-dir",
                                   data_.path().string(), "--headless"});
        return args;
    }
    // Blocks until the process has ended. Calls within one test share `data_`, so a later run
    // finds the store the earlier one saved. A test that must signal a live run creates the
    // Process itself.
    RunResult Run(const std::vector<std::string>& args) { return Process(With(args), output_.path()).Wait(); }

    // GoogleTest builds a new fixture for each test, so a store is carried between runs of one
    // test but not from test to test.
    TempDir data_;
    // Handed to Process for the run's output; tests also put their own input files and content
    // copies here, away from the data folder.
    TempDir output_;
};

TEST_F(App, DumpsTheStoreAsOneJsonObject) {
    const RunResult run = Run({"--frames", "3", "--dump-store"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.Store().is_object()) << run.out;
    EXPECT_NE(run.out.find("  frames: 3\n"), std::string::npos) << run.out;
    // A headless run advances by a fixed 1/60 s a frame, not by the wall clock: 3 frames / 60 =
    // 0.050 s.
    EXPECT_NE(run.out.find("  game seconds: 0.050"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(data_.path() / "save.db"));
    EXPECT_TRUE(fs::exists(data_.path() / "paintcrew.log"));
}

TEST_F(App, SetValuesAreStoredAndSurviveARestart) {
    // The part after `=` is read as JSON, which is why the text carries its own quotes:
    // `who="Ann"` is a string, while a bare word is refused, as the bad options test shows with
    // `name=Bob`.
    const RunResult first = Run(
        {"--set", "level=4", "--set", R"(who="Ann")", "--set", "speed=1.5", "--dump-store", "--frames", "1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json store = first.Store();
    // Fatal, because the key lookups below need an object.
    ASSERT_TRUE(store.is_object()) << first.out;
    // The type is checked apart from the value, since nlohmann::json treats 4 and 4.0 as equal and
    // the comparison alone would accept a stored float.
    EXPECT_TRUE(store["level"].is_number_integer());
    EXPECT_EQ(store["level"], 4);
    EXPECT_EQ(store["who"], "Ann");
    EXPECT_EQ(store["speed"], 1.5);

    // No `--set` this time, so the values can only come from what the first run saved in the same
    // data folder.
    const RunResult second = Run({"--dump-store", "--frames", "1"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.Store()["level"], 4) << second.out;
    EXPECT_EQ(second.Store()["who"], "Ann") << second.out;
}

// The route hangs on the stored `pastZero`: without it Boot leads to FirstJob, with 1 it leads to
// Base. The autoplay test checks the other end, that winning the first job stores that 1.
TEST_F(App, BootSendsANewPlayerToTheFirstJobAndOthersToTheBase) {
    struct Case {
        std::vector<std::string> args;
        std::string destination;
    };
    const std::vector<Case> cases = {
        {{}, "FirstJob (build index 2)"},
        {{"--set", "pastZero=1"}, "Base (build index 1)"},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that nothing the new player's run saves can decide the route
        // of the next case.
        TempDir fresh;
        std::vector<std::string> args = {"--content",  testing_support::GameContent().string(),
                                         "--data-dir", fresh.path().string(),
                                         "--seconds",  "3",
                                         "--headless"};
        // Appended last; the new player's case adds nothing and so starts with an empty store.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = Process(args, output_.path()).Wait();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> scenes = run.ScenesLoaded();
        // Must be fatal, as the two entries are indexed right after. Boot counts as a loaded
        // scene, so the destination is the second one.
        ASSERT_GE(scenes.size(), 2u) << run.out;
        EXPECT_EQ(scenes[0], "Boot (build index 0)");
        EXPECT_EQ(scenes[1], c.destination) << run.out;
        EXPECT_NE(run.out.find("  active scene: " + c.destination), std::string::npos) << run.out;
    }
}

TEST_F(App, StartsAtTheSceneAskedFor) {
    // A scene can be given by name or by build index; "Base" and "1" have to end at the same
    // scene, with no Boot before it.
    for (const std::string scene : {"Base", "1"}) {
        const RunResult run = Run({"--scene", scene, "--frames", "1"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_FALSE(run.ScenesLoaded().empty()) << run.out;
        EXPECT_EQ(run.ScenesLoaded()[0], "Base (build index 1)");
    }
}

// Exit code 2 stands for a command line that is wrong in itself, 1 for a well-formed one that
// names a file or scene the run can't use. The code-1 cases also expect the `paintcrew: ` prefix.
TEST_F(App, BadOptionsAndFilesStopTheRunWithAMessage) {
    // The first event is good and the second has an unknown touch phase, so the message has to
    // single out event 1 and the field `touch.phase`, not just the file.
    const fs::path badInput = output_.path() / "bad-input.json";
    std::ofstream(badInput)
        << R"([{"frame": 0, "joystick": [0, 1]}, {"frame": 1, "touch": {"phase": "tap"}}])";
    const fs::path notJson = output_.path() / "not-json.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before a run reads it.
    std::ofstream(notJson) << "[{";

    // Each of `mentions` must occur somewhere in the error output. Only fragments are compared, so
    // a message can be reworded as long as it still names the option and the bad value.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {{"--frames", "x"}, 2, {"--frames", "'x'"}},
        {{"--frames", "-1"}, 2, {"--frames"}},
        {{"--frames", "1", "--seconds", "1"}, 2, {"--frames", "--seconds"}},
        {{"--seconds", "0"}, 2, {"--seconds"}},
        {{"--set", "nokey"}, 2, {"KEY=VALUE", "nokey"}},
        {{"--set", "=4"}, 2, {"no key"}},
        {{"--set", "name=Bob"}, 2, {"name", "quote text"}},
        {{"--screen", "540"}, 2, {"--screen"}},
        {{"--seed", "-3"}, 2, {"--seed"}},
        {{"--wins", "0"}, 2, {"--wins", "'0'"}},
        {{"--via-boot"}, 2, {"--via-boot", "--scene"}},
        {{"--log-level", "loud"}, 2, {"--log-level", "'loud'"}},
        {{"--no-such-option"}, 2, {"--no-such-option"}},
        {{"--input", "/nonexistent"}, 1, {"paintcrew: ", "/nonexistent"}},
        {{"--input", badInput.string()}, 1, {"paintcrew: ", "bad-input.json", "event 1", "touch.phase"}},
        {{"--input", notJson.string()}, 1, {"paintcrew: ", "not-json.json", "not valid JSON"}},
        {{"--scene", "NoSuchScene"}, 1, {"paintcrew: ", "NoSuchScene"}},
        {{"--scene", "99"}, 1, {"paintcrew: ", "99"}},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.args);
        // Names the failing case by its option and value; the size check is for options that stand
        // alone, such as `--via-boot`.
        const std::string label = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(run.exitCode, c.exitCode) << label << "\n" << run.err;
        for (const std::string& mention : c.mentions)
            EXPECT_NE(run.err.find(mention), std::string::npos) << label << ": " << run.err;
        EXPECT_EQ(run.out.find("run summary"), std::string::npos) << label << ": the run should not start";
    }
}

TEST_F(App, TheLogLevelChoosesWhichLinesTheConsoleAndTheLogFileGet) {
    struct Case {
        std::vector<std::string> args;
        bool infoLines;
    };
    // The default has to behave like a level that lets info lines through; from `warning` upwards
    // they disappear.
    const std::vector<Case> cases = {
        {{}, true},
        {{"--log-level", "debug"}, true},
        {{"--log-level", "warning"}, false},
        {{"--log-level", "error"}, false},
    };
    for (const Case& c : cases) {
        // The log file lies in the data folder, so a shared folder could show one case the info
        // lines of another.
        TempDir fresh;
        std::vector<std::string> args = {"--content",  testing_support::GameContent().string(),
                                         "--data-dir", fresh.path().string(),
                                         "--frames",   "2",
                                         "--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = Process(args, output_.path()).Wait();
        const std::string label = c.args.empty() ? "default" : c.args[1];
        ASSERT_EQ(run.exitCode, 0) << label << run.err;
        const std::string log = ReadFile(fresh.path() / "paintcrew.log");
        // Compares two booleans, so one line checks both directions: the scene line must be there
        // when `infoLines` is true and missing when it is false.
        EXPECT_EQ(run.out.find("[scene] loaded") != std::string::npos, c.infoLines) << label << run.out;
        // The file's lines carry the level in front, hence the longer text than for the console.
        EXPECT_EQ(log.find("info: [scene] loaded") != std::string::npos, c.infoLines) << label << log;
        EXPECT_NE(run.out.find("run summary"), std::string::npos) << label << ": the summary is no log line";
    }
}

// The output folder serves as a content folder that holds no game content.
TEST_F(App, BadContentIsAStartUpFailure) {
    const RunResult run =
        Process({"--content", output_.path().string(), "--data-dir", data_.path().string()}, output_.path())
            .Wait();
    EXPECT_EQ(run.exitCode, 1);
    // Checked at the very start of the error output, which is stricter than a search: nothing may
    // be printed before the message.
    EXPECT_TRUE(run.err.starts_with("paintcrew: ")) << run.err;
}

TEST_F(App, ASceneThatFailsToLoadMidRunKeepsTheGameRunningButFailsTheRun) {
    // A copy of the game's content whose first job has a field of the wrong type.
    const fs::path content = output_.path() / "content";
    // The copy is what gets damaged; the game's own content is shared with the other tests and
    // must stay as it is.
    fs::copy(testing_support::GameContent(), content, fs::copy_options::recursive);
    const fs::path firstJob = content / "scenes" / "FirstJob.json";
    std::string text = ReadFile(firstJob);
    const std::string field = "\"debugMode\": false";
    // Fatal, because `replace` with a position of npos would throw. It also gives a clear failure
    // if the content no longer holds this exact text.
    ASSERT_NE(text.find(field), std::string::npos);
    text.replace(text.find(field), field.size(), "\"debugMode\": \"no\"");
    std::ofstream(firstJob, std::ios::trunc) << text;

    const RunResult run = Process({"--content", content.string(), "--data-dir", data_.path().string(),
                                   "--headless", "--frames", "5"},
                                  output_.path())
                              .Wait();
    // The run goes on to its summary on standard output, yet the exit code is 1, so a script
    // notices the bad content.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("  scene not loaded (bad content): FirstJob (build index 2)\n"), std::string::npos)
        << run.out;
    // The failed load leaves the scene before it in place: Boot is still active when the frames
    // run out.
    EXPECT_NE(run.out.find("  active scene: Boot (build index 0)\n"), std::string::npos) << run.out;
    EXPECT_NE(
        run.err.find("scenes/FirstJob.json: GameManager: GameManager.debugMode: expected true or false"),
        std::string::npos)
        << run.err;
}

TEST_F(App, PlaysScriptedInputFrameByFrame) {
    // One event of each kind, joystick, touch and key, each on its own frame, so the count of
    // applied events shows how far the script got.
    const fs::path input = output_.path() / "walk.json";
    std::ofstream(input) << R"([{"frame": 0, "joystick": [0, 1]},
                                {"frame": 1, "touch": {"id": 0, "phase": "down", "x": 270, "y": 480}},
                                {"frame": 2, "key": "Space", "down": true}])";
    // Frames 0 and 1 run; the event of frame 2 is still waiting.
    const RunResult run = Run({"--input", input.string(), "--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  input events applied: 2 of 3\n"), std::string::npos) << run.out;
}

nlohmann::json ContentFile(const std::string& path) {
    // Parsed anew on each call and returned by value. A missing or broken file throws from
    // `parse`, which fails the test that asked for it.
    return nlohmann::json::parse(ReadFile(fs::path(PAINTCREW_CONTENT_DIR) / path));
}

// Calls `visit` on every JSON object inside `value`.
template <class Visit>
void EachObject(const nlohmann::json& value, const Visit& visit) {
    // The object itself is visited before what it holds, and the visit doesn't stop the descent,
    // so nested objects are reached too.
    if (value.is_object())
        visit(value);
    // Structured means array or object; iterating an object yields its values. Numbers, text and
    // null end the recursion.
    if (value.is_structured()) {
        for (const nlohmann::json& item : value)
            EachObject(item, visit);
    }
}

// A template's own value of a component's field, changed by a scene's copy of it.
long long FieldOf(const nlohmann::json& placed, const std::string& type, const std::string& field) {
    // Stays 0 if neither the template nor the scene sets the field.
    long long value = 0;
    // A later match overwrites an earlier one, so the order of the two calls below is the rule of
    // precedence. Components that name an `object` are passed over, as their field isn't the one
    // asked for.
    const auto take = [&](const nlohmann::json& components) {
        for (const nlohmann::json& component : components) {
            if (component.value("type", "") == type && component.value("object", "").empty() &&
                component.contains(field))
                value = component[field].get<long long>();
        }
    };
    // The template goes first, to be overridden: with a reward of 100 in the template and 150 in
    // the scene the result is 150; with none in the scene it stays 100. A template without
    // `components` yields null, over which the loop runs zero times.
    if (placed.contains("template"))
        take(ContentFile("templates/" + placed["template"].get<std::string>() + ".json")["components"]);
    take(placed.value("components", nlohmann::json::array()));
    return value;
}

// What the first job pays in all, read from its content: every wall's reward and the owner's.
long long FirstJobRewards() {
    long long total = 0;
    // Wall rewards are read straight from the scene wherever `completeReward` occurs, at any
    // depth. The owner's may be set only in its template, so that one goes through FieldOf.
    EachObject(ContentFile("scenes/FirstJob.json"), [&](const nlohmann::json& object) {
        if (object.contains("completeReward"))
            total += object["completeReward"].get<long long>();
        if (object.value("template", "") == "HouseOwner")
            total += FieldOf(object, "HouseOwner", "reward");
    });
    return total;
}

// Money the store shows paid: into every purchase zone of the scenes (its total price less what
// remains), and for the painter's and the workers' levels beyond the first.
long long SpentInTheStore(const nlohmann::json& store) {
    long long spent = 0;
    // Kept whole: a loop over a part of a temporary would read it after it is gone.
    const nlohmann::json project = ContentFile("project.json");
    for (const nlohmann::json& scene : project["scenes"]) {
        EachObject(ContentFile(scene.get<std::string>()), [&](const nlohmann::json& object) {
            for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
                // Zones are found through the object that holds them rather than as components,
                // because FieldOf needs that object to look up a price its template may supply.
                if (component.value("type", "") != "Transaction" || !component.contains("transactionID"))
                    continue;
                const std::string key = component["transactionID"].get<std::string>() + "_remainingPrice";
                // A zone without a key in the store adds nothing. Otherwise the difference counts:
                // a total price of 100 with 30 remaining means 70 were paid, and a zone paid in
                // full adds its whole price.
                if (store.contains(key))
                    spent += FieldOf(object, "Transaction", "totalPrice") - store[key].get<long long>();
            }
        });
    }
    const nlohmann::json canvas = ContentFile("templates/ui/GameCanvas.json");
    EachObject(canvas, [&](const nlohmann::json& component) {
        const std::string type = component.value("type", "");
        if ((type != "UpgradePlayerUI" && type != "UpgradeWorkerUI") || !component.contains("ID"))
            return;
        // Same pattern as for the zones: the content's ID plus a suffix gives the store's key.
        const std::string key = component["ID"].get<std::string>() + "_level";
        const nlohmann::json& table = component[type == "UpgradePlayerUI" ? "playerLevels" : "workerLevels"];
        // The stored level counts from 0, and entry 0 of the table is the free start. A stored 2
        // adds the prices of entries 1 and 2, each read from the data file the entry names.
        // `contains` comes first in the condition, so a key that is missing ends the loop before
        // it is looked up.
        for (long long level = 1; store.contains(key) && level <= store[key].get<long long>(); ++level)
            spent +=
                ContentFile("data/" + table[level].get<std::string>() + ".json")["price"].get<long long>();
    });
    return spent;
}

// The whole first job through the joystick and taps alone: start, fill the tank from the
// buckets and the pipe whenever it runs dry, paint every wall, get paid by the owner and win.
// 120 s of game time is about one and a half times what it takes.
TEST_F(App, AutoplayWinsTheFirstJobFromAFreshStart) {
    // 7200 frames at 60 a second are the 120 s named above. The fixed seed makes the run
    // repeatable, so a failure here can be reproduced.
    const RunResult run =
        Run({"--autoplay", "--frames", "7200", "--wins", "1", "--seed", "7", "--dump-store"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  levels won: 1, failed: 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  level won: FirstJob (build index 2) after "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("walls painted 8 of 8"), std::string::npos) << run.out;
    // The tank holds a fraction of what the house needs: the painter starts dry and refills often.
    const std::size_t refills = run.out.find(" refill(s)");
    ASSERT_NE(refills, std::string::npos) << run.out;
    const std::size_t number = run.out.rfind(' ', refills - 1) + 1;
    EXPECT_GE(std::stoi(run.out.substr(number, refills - number)), 4) << run.out;
    EXPECT_NE(run.out.find("reward handed over at"), std::string::npos) << run.out;
    // The whole list is compared, so a reload of the job or a further scene would fail as well.
    EXPECT_EQ(run.ScenesLoaded(),
              (std::vector<std::string>{"Boot (build index 0)", "FirstJob (build index 2)"}));
    const nlohmann::json store = run.Store();
    // The default of -1 is a value the check doesn't accept, so a missing key fails instead of
    // throwing.
    EXPECT_EQ(store.value("pastZero", -1), 1) << store;
    EXPECT_EQ(store.value("level", -1), 2) << store;
    // Every wall's reward and the owner's reach the wallet; what is not there was paid into
    // zones or for upgrades.
    ASSERT_TRUE(store.contains("PLAYER_balance")) << store;
    // The balance is stored as text, unlike the other numbers read here, so it has to be
    // converted.
    const long long balance = std::stoll(store["PLAYER_balance"].get<std::string>());
    // Money is neither lost nor made up: with rewards of 500 and 120 spent, the wallet must hold
    // 380. The sum works because the run began with an empty store.
    EXPECT_EQ(balance + SpentInTheStore(store), FirstJobRewards()) << store;
}

TEST_F(App, SigtermStopsAfterTheCurrentFrameAndExitsZero) {
    // Created directly, since Run would wait for the end. The frame count is far beyond what the
    // test's time allows, so it is the signal that ends the run.
    Process process(With({"--frames", "1000000000"}), output_.path());
    // Wait until the run is past start-up: the log shows the first scene.
    const fs::path log = data_.path() / "paintcrew.log";
    // Needed before the signal: until a program installs a handler, SIGTERM kills it by default,
    // and there would be no summary and no exit code of 0.
    WaitUntilPastStartUp(log);
    process.Signal(SIGTERM);
    const RunResult run = process.Wait();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("  stopped by: SIGTERM\n"), std::string::npos) << run.out;
    // The stop is recorded twice, in the summary and in the log file.
    EXPECT_NE(ReadFile(log).find("[app] stopped by SIGTERM"), std::string::npos);
}

TEST_F(App, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesTheStoreAlone) {
    // Kept alive in the background while the second copy tries the same folder; it is stopped
    // further down.
    Process first(With({"--frames", "1000000000"}), output_.path());
    const fs::path log = data_.path() / "paintcrew.log";
    WaitUntilPastStartUp(log);
    const std::string logBefore = ReadFile(log);

    // An output folder of its own, so the two processes that run at the same time don't write to
    // the same place.
    TempDir secondOutput;
    const RunResult second = Process(With({"--set", "level=9", "--frames", "1"}), secondOutput.path()).Wait();
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(
        second.err.find("another copy of the game is running on the data folder " + data_.path().string()),
        std::string::npos)
        << second.err;
    EXPECT_EQ(second.out.find("run summary"), std::string::npos);
    EXPECT_EQ(ReadFile(log).find("level=9"), std::string::npos);

    // The first copy has to be gone before the store can be read, because the run below uses the
    // same data folder and would be turned away like the second copy.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait().exitCode, 0);
    const RunResult after = Run({"--frames", "1", "--dump-store"});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    // Passes with the key missing or holding another value; only the refused 9 counts as a
    // failure.
    EXPECT_NE(after.Store().value("level", -1), 9) << "the second copy wrote to the store";
}

TEST_F(App, ADisplayThatCannotBeReachedFailsPointingAtHeadless) {
    // No server answers on this display number, so SDL could only fall back to an invisible window.
    const RunResult run =
        Process({"--content", testing_support::GameContent().string(), "--data-dir", data_.path().string(),
                 "--frames", "5"},
                output_.path(),
                // SDL's session-bus library keeps blocks when the display fails; a
                // sanitizer build's leak check would turn that into another exit.
                {{"DISPLAY", ":32123"}, {"WAYLAND_DISPLAY", ""}, {"ASAN_OPTIONS", "detect_leaks=0"}})
            .Wait(std::chrono::seconds(30));
    // An unreachable display must be an error with advice, not a silent change to headless. That
    // change is made only when no display is named at all, as the AppDefaults test shows.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("cannot reach the display DISPLAY=:32123"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("run summary"), std::string::npos) << run.out;
}

// What the dynamic linker opened for a run, from its LD_DEBUG=files trace (one file per process).
std::string LinkerTrace(const fs::path& dir) {
    std::string trace;
    // The linker adds the process ID to the name it is given, so the file names can't be known
    // beforehand. The folder is used for nothing else and is read whole.
    for (const fs::directory_entry& file : fs::directory_iterator(dir))
        trace += ReadFile(file.path());
    return trace;
}

TEST_F(App, AHeadlessRunLoadsNeitherSdlNorItsMixer) {
    // Kept apart from the run's output, since LinkerTrace takes in whatever files the folder has.
    TempDir trace;
    const RunResult run =
        Process(With({"--autoplay", "--frames", "30"}), output_.path(),
                {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", (trace.path() / "linker").string()}})
            .Wait();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string loaded = LinkerTrace(trace.path());
    // The trace names what the binary does link, so a trace that stayed empty cannot pass.
    ASSERT_NE(loaded.find("file=libsqlite3.so.0"), std::string::npos) << loaded;
    // The name is also the beginning of the mixer's, libSDL2_mixer, so one search covers both
    // libraries.
    EXPECT_EQ(loaded.find("libSDL2"), std::string::npos) << loaded;
}

TEST_F(App, AWindowRunWithoutAWorkingSdlFailsSayingWhyWhileAHeadlessOnePlays) {
    // LD_LIBRARY_PATH is searched before the system's library folders, so the incomplete SDL2 is
    // found even where a working one is installed.
    const std::map<std::string, std::string> environment{
        {"LD_LIBRARY_PATH", INCOMPLETE_SDL_DIR}, {"DISPLAY", ":32123"}, {"WAYLAND_DISPLAY", ""}};
    const RunResult window = Process({"--content", testing_support::GameContent().string(), "--data-dir",
                                      data_.path().string(), "--frames", "5"},
                                     output_.path(), environment)
                                 .Wait(std::chrono::seconds(30));
    EXPECT_EQ(window.exitCode, 1) << window.out;
    // The expected text stops after `SDL_`, so the test doesn't depend on which function is found
    // missing first.
    EXPECT_NE(
        window.err.find("cannot load SDL2, which the window needs: libSDL2-2.0.so.0: has no function SDL_"),
        std::string::npos)
        << window.err;
    EXPECT_NE(window.err.find("--headless"), std::string::npos) << window.err;
    EXPECT_EQ(window.out.find("run summary"), std::string::npos) << window.out;

    // The same environment with `--headless` added: the broken library must not matter to a run
    // that opens no window.
    const RunResult headless = Process(With({"--frames", "5"}), output_.path(), environment).Wait();
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_NE(headless.out.find("  frames: 5\n"), std::string::npos) << headless.out;
}

TEST_F(App, EachRunDrawsItsOwnSeedAndASeedRepeatsItsRun) {
    // Takes the rest of the line after the marker. For "  seed: 42" the marker is 8 long and the
    // line break at 10, so 10 - 0 - 8 = 2 characters are kept. Without such a line the result is
    // empty.
    auto seedOf = [](const RunResult& run) {
        const std::string marker = "  seed: ";
        const std::size_t at = run.out.find(marker);
        return at == std::string::npos
                   ? std::string()
                   : run.out.substr(at + marker.size(), run.out.find('\n', at) - at - marker.size());
    };
    // Gives each run an empty store. The stores are compared at the end, so values left by an
    // earlier run would blur what the seed does.
    auto fresh = [this](std::vector<std::string> extra) {
        TempDir data;
        std::vector<std::string> args = {"--content",  testing_support::GameContent().string(),
                                         "--data-dir", data.path().string(),
                                         "--headless", "--frames",
                                         "2",          "--dump-store"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Process(args, output_.path()).Wait();
    };
    const RunResult first = fresh({});
    const RunResult second = fresh({});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Fatal, because the seed is passed back on the command line below, where an empty one would
    // be useless.
    ASSERT_FALSE(seedOf(first).empty()) << first.out;
    EXPECT_NE(seedOf(first), seedOf(second));
    // The printed seed replays the first run's draws.
    const RunResult replay = fresh({"--seed", seedOf(first)});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(seedOf(replay), seedOf(first));
    // The seed is the only thing carried over from the first run, so equal stores show that the
    // random draws were the same.
    EXPECT_EQ(replay.Store(), first.Store());
}

TEST(AppDefaults, WithoutOptionsARunIsHeadlessForTenSecondsSavingInXdgDataAndLoggingInXdgState) {
    // Data and state get separate folders, so the checks can tell where the save and where the log
    // went.
    TempDir xdg, state, output;
    // No display in the environment: no window.
    const RunResult run = Process({"--content", testing_support::GameContent().string()}, output.path(),
                                  {{"XDG_DATA_HOME", xdg.path().string()},
                                   {"XDG_STATE_HOME", state.path().string()},
                                   {"DISPLAY", ""},
                                   {"WAYLAND_DISPLAY", ""}})
                              .Wait();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The default of 10 s at 60 frames a second gives 600 frames.
    EXPECT_NE(run.out.find("  frames: 600\n"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(xdg.path() / "paintcrew" / "save.db"));
    // With `--data-dir` the log lies beside the save; without it the two part, and the log must
    // not turn up in the data folder.
    EXPECT_FALSE(fs::exists(xdg.path() / "paintcrew" / "paintcrew.log"));
    const std::string log = ReadFile(state.path() / "paintcrew" / "paintcrew.log");
    EXPECT_NE(log.find("[app] no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("stopping after 10 s"), std::string::npos) << log;
}

TEST(AppDefaults, PrintsItsVersion) {
    TempDir output;
    const RunResult run = Process({"--version"}, output.path()).Wait();
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so nothing else may be printed. The `std::string` is needed
    // because two string literals can't be joined with `+`.
    EXPECT_EQ(run.out, std::string("paintcrew ") + PAINTCREW_VERSION + "\n");
}

}  // namespace
