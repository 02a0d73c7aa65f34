// Scripted input: events reach the input at their frames, and a bad file says where it is bad.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/WalkScript.h"

using platform::Input;
using platform::ScriptedInput;
using platform::TouchPhase;

namespace {

ScriptedInput MustParse(const std::string& text) {
    std::string error;
    auto script = ScriptedInput::Parse(text, "script.json", &error);
    EXPECT_TRUE(script) << error;
    return script ? std::move(*script) : ScriptedInput();
}

}  // namespace

TEST(ScriptedInput, AJoystickEventHoldsAndHeldMovementKeysWalk) {
    ScriptedInput script = MustParse(testing_support::kWalkScript);
    Input input;
    for (std::int64_t frame = 0; frame < testing_support::kWalkScriptFrames; ++frame) {
        input.BeginFrame();
        script.Apply(frame, input);
        EXPECT_EQ(input.joystickDirection(), testing_support::WalkScriptDirection(frame))
            << "frame " << frame;
    }
}

TEST(ScriptedInput, AppliesEachEventAtTheStartOfItsFrame) {
    // Listed out of frame order on purpose: the script sorts them.
    ScriptedInput script = MustParse(R"([
        {"frame": 4, "touch": {"id": 1, "phase": "up", "x": 30, "y": 40}},
        {"frame": 0, "joystick": [0.5, -0.5]},
        {"frame": 2, "touch": {"id": 1, "phase": "down", "x": 10, "y": 20}},
        {"frame": 3, "touch": {"id": 1, "phase": "move", "x": 30, "y": 40}},
        {"frame": 2, "key": "Space", "down": true},
        {"frame": 5, "key": "Space", "down": false},
        {"frame": 6, "joystick": [1, 0]},
        {"frame": 6, "joystick": [0, 1]}
    ])");
    Input input;
    auto frame = [&](int n) {
        input.BeginFrame();
        script.Apply(n, input);
    };

    frame(0);
    EXPECT_EQ(input.joystickDirection(), glm::vec2(0.5f, -0.5f));
    EXPECT_EQ(input.touchCount(), 0);
    frame(1);
    EXPECT_EQ(input.joystickDirection(), glm::vec2(0.5f, -0.5f)) << "the joystick holds until changed";
    EXPECT_FALSE(input.GetKey("Space"));

    frame(2);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].id, 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(10, 20));
    EXPECT_TRUE(input.GetKeyDown("Space"));

    frame(3);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(20, 20));
    EXPECT_TRUE(input.GetKey("Space"));
    EXPECT_FALSE(input.GetKeyDown("Space"));

    frame(4);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);

    frame(5);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_EQ(script.AppliedCount(), 6u);

    frame(6);
    EXPECT_EQ(input.joystickDirection(), glm::vec2(0, 1)) << "events of one frame apply in file order";
    EXPECT_EQ(script.AppliedCount(), script.events().size());
}

TEST(ScriptedInput, EventsOfSkippedFramesStillApply) {
    ScriptedInput script = MustParse(R"([{"frame": 3, "key": "A", "down": true}])");
    Input input;
    script.Apply(2, input);
    EXPECT_FALSE(input.GetKey("A"));
    script.Apply(10, input);
    EXPECT_TRUE(input.GetKey("A"));
}

TEST(ScriptedInput, ABadFileNamesTheEventAndTheField) {
    struct Case {
        const char* text;
        std::vector<const char*> mentions;
    };
    // A good event comes first, so the bad one is event 1.
    const std::string good = R"({"frame": 0, "joystick": [0, 0]}, )";
    const std::vector<Case> events = {
        {R"(7)", {"event 1", "expected an object"}},
        {R"({"joystick": [0, 1]})", {"event 1", "frame", "missing"}},
        {R"({"frame": -1, "joystick": [0, 1]})", {"event 1", "frame"}},
        {R"({"frame": 1.5, "joystick": [0, 1]})", {"event 1", "frame"}},
        {R"({"frame": 0})", {"event 1", "does nothing"}},
        {R"({"frame": 0, "joystik": [0, 1]})", {"event 1", "joystik", "unknown field"}},
        {R"({"frame": 0, "joystick": [0, 0], "key": "A", "down": true})", {"event 1", "only one"}},
        {R"({"frame": 0, "joystick": [1]})", {"event 1", "joystick"}},
        {R"({"frame": 0, "joystick": [0, "up"]})", {"event 1", "joystick[1]"}},
        {R"({"frame": 0, "joystick": [0, 0], "down": true})", {"event 1", "down"}},
        {R"({"frame": 0, "touch": {"phase": "press", "x": 1, "y": 2}})", {"event 1", "touch.phase", "press"}},
        {R"({"frame": 0, "touch": {"phase": "down", "x": 1}})", {"event 1", "touch.y", "missing"}},
        {R"({"frame": 0, "touch": {"id": -2, "phase": "down", "x": 1, "y": 2}})", {"event 1", "touch.id"}},
        {R"({"frame": 0, "touch": {"phase": "up", "x": 1, "y": 2, "force": 1}})", {"event 1", "touch.force"}},
        {R"({"frame": 0, "touch": [1, 2]})", {"event 1", "touch"}},
        {R"({"frame": 0, "key": "Space"})", {"event 1", "down", "missing"}},
        {R"({"frame": 0, "key": "Space", "down": 1})", {"event 1", "down", "true or false"}},
        {R"({"frame": 0, "key": "", "down": true})", {"event 1", "key"}},
    };
    std::vector<Case> cases;
    for (const Case& event : events)
        cases.push_back(event);
    cases.push_back({R"({"frame": 0})", {"expected an array"}});
    cases.push_back({R"([{"frame": 0, )", {"not valid JSON", "line 1"}});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const bool isEvent = i < events.size();
        const std::string text = isEvent ? "[" + good + cases[i].text + "]" : cases[i].text;
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(text, "walk.json", &error)) << text;
        EXPECT_TRUE(error.starts_with("walk.json: ")) << error;
        for (const char* mention : cases[i].mentions)
            EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
}

TEST(ScriptedInput, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load("/nonexistent/walk.json", &error));
    EXPECT_NE(error.find("/nonexistent/walk.json"), std::string::npos) << error;
}
