// Scripted input: events reach the input at their frames, and a bad file says where it is bad.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WalkScript.h"

using platform::Input;
using platform::ScriptedInput;
using platform::TouchPhase;

namespace {

// EXPECT_TRUE records a failed parse with the parser's own message but does not leave the
// function. The helper therefore returns a default script, and the calling test runs on to its own
// checks.
ScriptedInput MustParse(const std::string& text) {
    std::string error;
    auto script = ScriptedInput::Parse(text, "script.json", &error);
    EXPECT_TRUE(script) << error;
    // Without this second test a failed parse would dereference an empty result.
    return script ? std::move(*script) : ScriptedInput();
}

}  // namespace

// The script text and the expected direction for each frame come from the same support header, so
// the two have to change together. The comparison is exact, without a tolerance.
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
    // BeginFrame comes before Apply, so what an event raises can still be read after the call and
    // ages on the next one: GetKeyDown("Space") is true after frame(2) and false after frame(3),
    // while GetKey stays true.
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
    // The touch went from (10, 20) to (30, 40), so the delta is (20, 20).
    EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(20, 20));
    EXPECT_TRUE(input.GetKey("Space"));
    EXPECT_FALSE(input.GetKeyDown("Space"));

    // A lifted touch is still listed during the frame it ends in, with phase Ended, and is gone a
    // frame later.
    frame(4);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);

    frame(5);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetKeyUp("Space"));
    // Six events are due by now: the first joystick push, touch down and key down in frame 2, the
    // move, the lift and the key release. The two of frame 6 are left.
    EXPECT_EQ(script.AppliedCount(), 6u);

    frame(6);
    // Both joystick events carry frame 6, so sorting by frame must keep equal frames in their
    // listed order. [0, 1] is listed last and wins; an unstable sort could leave [1, 0].
    EXPECT_EQ(input.joystickDirection(), glm::vec2(0, 1)) << "events of one frame apply in file order";
    EXPECT_EQ(script.AppliedCount(), script.events().size());
}

// Apply takes what is due at or before the given frame, not just what matches it: the event of
// frame 3 waits at 2 and takes effect at 10, though frame 3 itself was never passed in.
TEST(ScriptedInput, EventsOfSkippedFramesStillApply) {
    ScriptedInput script = MustParse(R"([{"frame": 3, "key": "A", "down": true}])");
    Input input;
    script.Apply(2, input);
    EXPECT_FALSE(input.GetKey("A"));
    script.Apply(10, input);
    EXPECT_TRUE(input.GetKey("A"));
}

TEST(ScriptedInput, ABadFileNamesTheEventAndTheField) {
    // Here text is one event, or the whole input for the cases added after the event table. The
    // error must contain each fragment in mentions, in whatever order.
    struct Case {
        std::string text;
        std::vector<const char*> mentions;
    };
    // A good event comes first, so the bad one is event 1.
    const std::string good = R"({"frame": 0, "joystick": [0, 0]}, )";
    // Indexes in the messages count from zero: "joystick[1]" is the second number of the push. A
    // member of a touch is named with its parent, as in "touch.phase".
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
        {R"({"frame": 0, "key": "Spcae", "down": true})", {"event 1", "key", "no key is named", "Spcae"}},
        {R"({"frame": 0, "key": "space", "down": true})", {"event 1", "key", "no key is named"}},
        {R"({"frame": 0, "frame": 5, "key": "Space", "down": true})", {"twice", "frame"}},
        {R"({"frame": 0, "touch": {"phase": "down", "x": 1, "x": 2, "y": 2}})", {"twice", "\"x\""}},
    };
    std::vector<Case> cases;
    // Events are copied in first, so in the loop below an index under events.size() marks a single
    // event and a higher one a whole input.
    for (const Case& event : events)
        cases.push_back(event);
    cases.push_back({R"({"frame": 0})", {"expected an array"}});
    // The input stops in the middle of an object, so the error comes from the JSON reader and
    // gives a line instead of an event number.
    cases.push_back({R"([{"frame": 0, )", {"not valid JSON", "line 1"}});
    // Nested far past any script: the reader (and its message) must not recurse that deep.
    cases.push_back({std::string(50000, '[') + std::string(50000, ']'), {"nested deeper than 64"}});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const bool isEvent = i < events.size();
        // The first case becomes [{"frame": 0, "joystick": [0, 0]}, 7], which puts the 7 at index
        // 1.
        const std::string text = isEvent ? "[" + good + cases[i].text + "]" : cases[i].text;
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(text, "walk.json", &error)) << text;
        // The second argument of Parse is just the name to put in front of messages; no walk.json
        // is opened here.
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

TEST(ScriptedInput, OnlyARegularFileOfBoundedSizeIsRead) {
    testing_support::TempDir dir;
    const std::filesystem::path huge = dir.path() / "huge.json";
    {
        // The block closes the stream, so the whole file is on disk before Load looks at it.
        // Spaces between two brackets are a valid empty array, kMaxFileBytes + 2 bytes long, so
        // size is the one reason to refuse it.
        std::ofstream out(huge, std::ios::binary);
        out << '[';
        out << std::string(ScriptedInput::kMaxFileBytes, ' ');
        out << ']';
    }
    const std::filesystem::path good = dir.path() / "good.json";
    std::ofstream(good) << R"([{"frame": 0, "key": "Space", "down": true}])";
    struct Case {
        std::filesystem::path file;
        const char* cause;
    };
    // The two devices never reach an end of file, so a loader that read first and checked later
    // would not return.
    const Case cases[] = {
        {dir.path(), "it is a folder"},
        {"/dev/zero", "it is not a regular file"},
        {"/dev/urandom", "it is not a regular file"},
        {huge, "it is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedInput::Load(c.file, &error)) << c.file;
        // The cause must follow directly after the path, so a message that gives the right path
        // with another reason fails.
        EXPECT_NE(error.find("cannot read the input file " + c.file.string() + ": " + c.cause),
                  std::string::npos)
            << error;
    }
    // A small ordinary file in the same folder loads, which ties the refusals above to the kind
    // and size of the file.
    std::string error;
    EXPECT_TRUE(ScriptedInput::Load(good, &error)) << error;
}

// Squaring 3e38 overflows a float, whose largest value is about 3.4e38, so a length computed the
// plain way is infinite and dividing by it gives zero. The expected result is a push of length 1
// in the same direction.
TEST(ScriptedInput, AJoystickPushTooLongToMeasureIsAFullPushInItsDirection) {
    struct Case {
        const char* joystick;
        glm::vec2 direction;
    };
    const float diagonal = std::sqrt(0.5f);
    // For [3e38, -1.5e38] the ratio is 2 to -1, giving (2, -1) / sqrt(5), about (0.894, -0.447).
    // The last case has length 0.5 and must come through unscaled.
    const Case cases[] = {
        {"[3e38, 3e38]", {diagonal, diagonal}}, {"[-3e38, 0]", {-1.0f, 0.0f}},
        {"[0, 3.4e38]", {0.0f, 1.0f}},          {"[3e38, -1.5e38]", glm::vec2(2.0f, -1.0f) / std::sqrt(5.0f)},
        {"[0.3, 0.4]", {0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        ScriptedInput script = MustParse(std::string(R"([{"frame": 0, "joystick": )") + c.joystick + "}]");
        Input input;
        script.Apply(0, input);
        EXPECT_NEAR(input.joystickDirection().x, c.direction.x, 1e-5f) << c.joystick;
        EXPECT_NEAR(input.joystickDirection().y, c.direction.y, 1e-5f) << c.joystick;
    }
}

// Each finger's id is also its x, so a touch that received another finger's event shows up as a
// position that does not match its id.
TEST(ScriptedInput, ManyTouchesInOneFrameEachReachTheirOwnFinger) {
    constexpr int kTouches = 20000;
    std::string text = "[";
    for (int id = 0; id < kTouches; ++id) {
        const std::string at = std::to_string(id);
        text +=
            R"({"frame": 0, "touch": {"id": )" + at + R"(, "phase": "down", "x": )" + at + R"(, "y": 0}},)";
        // Every other finger lifts in frame 1; the rest move in frame 2, last first.
        if (id % 2 == 0)
            text +=
                R"({"frame": 1, "touch": {"id": )" + at + R"(, "phase": "up", "x": )" + at + R"(, "y": 0}},)";
    }
    // kTouches is even, so this starts at 19999 and steps down through the odd ids to 1, the
    // fingers that were not lifted.
    for (int id = kTouches - 1; id >= 0; id -= 2) {
        const std::string at = std::to_string(id);
        text +=
            R"({"frame": 2, "touch": {"id": )" + at + R"(, "phase": "move", "x": )" + at + R"(, "y": 5}},)";
    }
    // Both loops end each event with a comma; the last one is overwritten to close the array.
    text.back() = ']';
    ScriptedInput script = MustParse(text);
    Input input;
    for (int frame = 0; frame <= 2; ++frame) {
        input.BeginFrame();
        script.Apply(frame, input);
    }
    // The 10000 even fingers ended in frame 1 and are dropped by frame 2, which leaves the 10000
    // odd ones.
    ASSERT_EQ(input.touchCount(), kTouches / 2);
    for (const platform::Touch& touch : input.touches()) {
        ASSERT_EQ(touch.id % 2, 1);
        EXPECT_EQ(touch.phase, TouchPhase::Moved) << touch.id;
        EXPECT_EQ(touch.position, glm::vec2(static_cast<float>(touch.id), 5.0f)) << touch.id;
    }
}
