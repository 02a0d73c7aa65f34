// The input handler: the touch state machine frame by frame, and the scaled drag of the first
// finger, raised before the state event.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/input/InputHandler.h"
#include "platform/core/Event.h"
#include "platform/scene/World.h"
#include "tests/input/TouchFeed.h"
#include "tests/support/TestEngine.h"

using game::InputHandler;
using game::InputState;
using testing_support::TestEngine;
using testing_support::TouchFeed;

namespace {

// Everything the handler raises, in order, as short words ("start", "move 2,0", ...).
struct EventLog {
    // Declared before the subscriptions because their callbacks write to it: it is built before
    // them and destroyed after them.
    std::vector<std::string> lines;
    // The casts drop any fraction, so the log shows whole pixels and a movement below one pixel
    // reads as 0.
    platform::Subscription move{InputHandler::OnMove, [this](glm::vec2 m) {
                                    lines.push_back("move " + std::to_string(static_cast<int>(m.x)) + "," +
                                                    std::to_string(static_cast<int>(m.y)));
                                }};
    platform::Subscription start{InputHandler::OnStart, [this] { lines.push_back("start"); }};
    platform::Subscription hold{InputHandler::OnHold, [this] { lines.push_back("hold"); }};
    platform::Subscription release{InputHandler::OnRelease, [this] { lines.push_back("release"); }};
    platform::Subscription idle{InputHandler::OnIdle, [this] { lines.push_back("idle"); }};

    // Hands the lines over and leaves the log empty, so a second call returns just what was raised
    // in between.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// With both sensitivities at 1 the movement equals the finger's travel in pixels. No frame is run
// here, so the caller's first frame is also the handler's first.
InputHandler& MakeHandler(TestEngine& t, float horizontal = 1.0f, float vertical = 1.0f) {
    auto* handler = t.world().CreateObject("Input").AddComponent<InputHandler>();
    handler->sensitivityHorizontal = horizontal;
    handler->sensitivityVertical = vertical;
    return *handler;
}

// `last` is the state after the final frame, checked apart from the events because a state can be
// reached without one: NONE raises nothing.
struct StateCase {
    const char* name;
    std::string frames;  // one letter per frame: T a finger is on the screen, . none
    std::vector<std::string> events;
    InputState last;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

class InputStates : public ::testing::TestWithParam<StateCase> {};

// Only the edges of a run of T are sent to the feed; the frames between send nothing and must
// still count as held. In "TTT..T" the finger goes down in frame 0 and up in frame 2, then down
// and up in frame 5. A one-frame touch queues both in the same frame and must still raise "start",
// with "release" one frame later.
TEST_P(InputStates, FollowTheFirstTouchFrameByFrame) {
    TestEngine t;
    TouchFeed feed(t.engine());
    InputHandler& handler = MakeHandler(t);
    EventLog log;
    const std::string& frames = GetParam().frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool touching = frames[i] == 'T';
        if (touching && (i == 0 || frames[i - 1] != 'T'))
            feed.Down({100, 100});
        // A finger lifted in a frame is still seen in that frame and gone from the next.
        if (touching && (i + 1 == frames.size() || frames[i + 1] != 'T'))
            feed.Up({100, 100});
        t.Frame();
    }
    EXPECT_EQ(log.Take(), GetParam().events);
    EXPECT_EQ(handler.state(), GetParam().last);
}

// Idle follows a release only if the next frame has no finger: "T.TT" goes from release straight
// to start. Before any touch the state is NONE, so "..T." begins without an idle. The case names
// become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InputStates,
    ::testing::Values(StateCase{"no_touch_raises_nothing", "...", {}, InputState::NONE},
                      StateCase{"one_frame_touch", "T..", {"start", "release", "idle"}, InputState::IDLE},
                      StateCase{
                          "quiet_until_the_first_touch", "..T.", {"start", "release"}, InputState::RELEASE},
                      StateCase{"held_touch",
                                "TTT..T",
                                {"start", "hold", "hold", "release", "idle", "start"},
                                InputState::STARTED},
                      StateCase{"touch_again_right_after_release",
                                "T.TT",
                                {"start", "release", "start", "hold"},
                                InputState::HOLD}),
    [](const auto& param) { return std::string(param.param.name); });

// The two axes get different factors and travels, so swapped sensitivities would show: (10 x 2, 40
// x 0.5) gives (20, 20), while swapped they would give (5, 80).
TEST(InputHandler, TheDragIsScaledPerAxisAndRaisedBeforeTheStateEvent) {
    TestEngine t;
    TouchFeed feed(t.engine());
    InputHandler& handler = MakeHandler(t, 2.0f, 0.5f);
    EventLog log;
    feed.Down({100, 100});
    t.Frame();
    feed.Move({110, 140});
    t.Frame();
    EXPECT_EQ(handler.movement(), glm::vec2(20, 20));
    t.Frame();  // the finger rests: held, but no movement
    EXPECT_EQ(handler.movement(), glm::vec2(0, 0));
    // Lifting carries a position of its own, so this frame still moves: (103 - 110) x 2 = -14,
    // with no change in y. The release comes one frame later.
    feed.Up({103, 140});
    t.Frame();
    t.Frame();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"start", "move 20,20", "hold", "hold", "move -14,0",
                                                    "hold", "release"}));
    EXPECT_EQ(handler.lastTouchPoint, glm::vec2(103, 140)) << "the last point stays after the release";
}

TEST(InputHandler, OnlyTheFirstOfTwoFingersIsRead) {
    TestEngine t;
    TouchFeed feed(t.engine());
    InputHandler& handler = MakeHandler(t);
    EventLog log;
    // Both fingers land in the same frame, so finger 0 is the first by its id and place in the
    // queue, not by an earlier frame.
    feed.Down({100, 100}, 0).Down({400, 400}, 1);
    t.Frame();
    // The second finger travels (100, -100); the movement and last point of the first must show
    // none of it.
    feed.Move({500, 300}, 1);
    t.Frame();
    EXPECT_EQ(handler.movement(), glm::vec2(0, 0));
    EXPECT_EQ(handler.lastTouchPoint, glm::vec2(100, 100));
    feed.Move({90, 100}, 0);
    t.Frame();
    EXPECT_EQ(handler.movement(), glm::vec2(-10, 0));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"start", "hold", "move -10,0", "hold"}));
}

}  // namespace
