// Events wired in content: calls found by object path, component type and operation, checked
// when the content loads, invoked in order, skipping targets that are gone.

#include <fstream>
#include <string>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "platform/scene/TypeInfo.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using platform::Button;
using platform::ContentError;
using testing_support::TempDir;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

// Loads button wiring from JSON and checks both what it runs and how bad wiring is reported. A
// probe component, registered through the engine options, writes each call it receives to a
// process-wide journal, so the order of calls can be compared as a list of strings. The first test
// taps and clicks a button from content on disk; the table test writes a small project to a
// temporary folder, splices one onClick value into it and expects the build to fail with a single
// error. The journal outlives each engine, so it has to be cleared right before the action being
// measured.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Probe final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    // These names are what content refers to, and their order matches the list in the
    // UnknownOperation message ("it has Ping, Add"), so changing either means changing that row.
    static void Describe(platform::TypeBuilder<Probe>& type) {
        type.Operation("Ping", &Probe::Ping).Operation("Add", &Probe::Add);
    }
    void Ping() { Journal().push_back(object().name() + ".Ping"); }
    void Add(std::int32_t amount) {
        Journal().push_back(object().name() + ".Add(" + std::to_string(amount) + ")");
    }
};

TestEngineOptions WithProbe(std::filesystem::path content) {
    TestEngineOptions options;
    options.content = std::move(content);
    options.registerGameTypes = false;
    // Without this, the "Probe" entries in content would name a type that nobody has registered.
    options.extraTypes = [](platform::ContentTypes& types) { types.Register<Probe>(); };
    return options;
}

TEST(ContentEvent, ATapRunsTheWiredCallsInOrderThenTheCodeListenersAndSkipsTheGone) {
    TestEngine t(WithProbe(UI_TEST_DATA));
    ASSERT_TRUE(t->scenes().LoadNow(0));
    Button* button = t.world().FindByPath("Canvas/Play")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Read before the code listener is added: two calls to Services, one to Doomed, then a second
    // Ping.
    EXPECT_EQ(button->onClick.WiredCount(), 4u);
    button->onClick.AddListener([] { Journal().push_back("listener"); });
    ui_test::Fingers fingers(t.engine());
    t.Frame();

    // Drops anything journalled while loading and during the first frame.
    Journal().clear();
    fingers.Down({270.0f, 480.0f});
    fingers.Up({270.0f, 480.0f});
    // Press and release both come before this single frame, so a tap that starts and ends between
    // two frames must still click once.
    t.Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Services.Ping", "Services.Add(5)", "Doomed.Add(100)",
                                                   "Services.Ping", "listener"}));

    t.world().Destroy(t.world().FindByPath("Canvas/Doomed"));
    t.Frame();
    Journal().clear();
    // Click() runs the calls at once: the journal is read with no frame in between.
    button->Click();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Services.Ping", "Services.Add(5)", "Services.Ping", "listener"}));
}

struct BadWiring {
    const char* name;
    const char* onClick;  // the Button's onClick value
    const char* field;
    const char* message;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
    // struct's bytes.
    friend void PrintTo(const BadWiring& c, std::ostream* out) { *out << c.name; }
};

class BadWiringTable : public ::testing::TestWithParam<BadWiring> {};

TEST_P(BadWiringTable, IsAContentErrorNamingTheField) {
    const BadWiring& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the engine reads it.
    std::ofstream(dir.path() / "project.json")
        << R"({"scenes": ["scenes/Menu.json"], "layers": {}, "tags": []})";
    // The onClick text goes in raw, not as a quoted string, so a row can supply a list or, as
    // NotAList does, a bare object.
    std::ofstream(dir.path() / "scenes/Menu.json") << R"({"objects": [
        {"name": "Services", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Play", "components": [{"type": "Button", "onClick": )"
                                                   << c.onClick << "}]}]}]}";
    TestEngine t(WithProbe(dir.path()));
    std::vector<ContentError> errors;
    EXPECT_FALSE(t->content().BuildScene(0, t.world(), errors));
    std::string all;
    for (const ContentError& error : errors)
        all += "\n  " + error.ToString();
    // One mistake must give one error. This asserts rather than expects because the lines below
    // index errors[0].
    ASSERT_EQ(errors.size(), 1u) << all;
    EXPECT_EQ(errors[0].file, "scenes/Menu.json");
    // The path is that of the button holding the wiring, not of the object the call aims at.
    EXPECT_EQ(errors[0].objectPath, "Canvas/Play");
    // The index counts calls from zero: MissingTarget puts a good call first, so its bad one is
    // onClick[1]. NotAList has no calls to count and names the field alone.
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

// The last column is matched with find(), so a fragment of the message is enough. The row names
// become test names and must be unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadWiringTable,
    ::testing::Values(
        BadWiring{"MissingTarget",
                  R"([{"object": "Services", "type": "Probe", "operation": "Ping"},
                      {"object": "Canvas/Settings", "type": "Probe", "operation": "Ping"}])",
                  "Button.onClick[1]", "no object at \"Canvas/Settings\""},
        BadWiring{"NoComponentOfThatType", R"([{"object": "Canvas", "type": "Probe", "operation": "Ping"}])",
                  "Button.onClick[0]", "\"Canvas\" has no component Probe"},
        BadWiring{"UnknownOperation", R"([{"object": "Services", "type": "Probe", "operation": "Pong"}])",
                  "Button.onClick[0]", "without an operation \"Pong\" (it has Ping, Add)"},
        BadWiring{"ArgumentNotTaken",
                  R"([{"object": "Services", "type": "Probe", "operation": "Ping", "argument": 1}])",
                  "Button.onClick[0]", "Probe.Ping takes no argument"},
        BadWiring{"ArgumentMissing", R"([{"object": "Services", "type": "Probe", "operation": "Add"}])",
                  "Button.onClick[0]", "Probe.Add needs an \"argument\" (integer)"},
        BadWiring{"ArgumentOfTheWrongKind",
                  R"([{"object": "Services", "type": "Probe", "operation": "Add", "argument": "five"}])",
                  "Button.onClick[0]", "Probe.Add argument: expected a whole number"},
        BadWiring{"MisspeltKey", R"([{"object": "Services", "type": "Probe", "operaton": "Ping"}])",
                  "Button.onClick[0]", "unknown key \"operaton\""},
        BadWiring{"NotAList", R"({"object": "Services", "type": "Probe", "operation": "Ping"})",
                  "Button.onClick", "expected a list of calls"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
