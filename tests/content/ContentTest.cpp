/*
 * Checks how JSON content turns into scene objects, templates and data assets, and that bad
 * content is refused with errors naming file, object and field. Small test types describe their
 * fields and operations, and Options hands their registration to the engine. YardTest builds one
 * good scene from disk; other tests write their files to a temporary folder first and then create
 * an engine or a Content on it. BuildScene returns staged objects that stay outside the world
 * until Adopt takes them, and a static count in Counter shows whether creation hooks ran.
 */
#include "platform/content/Content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace content_test {

using platform::AssetRef;
using platform::Component;
using platform::ContentError;
using platform::DataAsset;
using platform::Handle;
using platform::SceneObject;
using platform::TemplateRef;
using platform::TypeBuilder;
using platform::TypeOf;
using Staged = std::vector<std::unique_ptr<SceneObject>>;

// --- Test types ---------------------------------------------------------------------------

enum class Mood { Calm = 0, Busy = 5 };
// Content may write an enum by name or by number, but the number must be in this table: 5 is Busy,
// while 3 lies between the two values and is refused.
constexpr std::array<std::pair<std::string_view, Mood>, 2> kMoods{
    {{"Calm", Mood::Calm}, {"Busy", Mood::Busy}}};
// The unnamed parameter just selects this overload for Mood. The span stays valid because the
// table lives as long as the program.
std::span<const std::pair<std::string_view, Mood>> EnumNames(Mood) {
    return kMoods;
}

// Counts OnCreated, so a test sees whether any hook ran.
class Counter final : public Component {
public:
    // The name content files write under "type", and the prefix in field errors, as in
    // "Probe.flag".
    static constexpr std::string_view kTypeName = "Counter";
    static void Describe(TypeBuilder<Counter>& type) { type.Field("value", &Counter::value); }
    // Shared by all counters in the process, so ContentTest::SetUp sets it back to zero before
    // each test.
    static inline int created = 0;
    std::int32_t value = 0;

protected:
    // Runs when an active object goes live, not while content is being staged, which is what the
    // hook checks rely on.
    void OnCreated() override { ++created; }
};

class Palette final : public DataAsset {
public:
    static constexpr std::string_view kTypeName = "Palette";
    static void Describe(TypeBuilder<Palette>& type) { type.Field("main", &Palette::main); }
    // A colour written as three numbers gets an alpha of 1, so [0, 0.5, 1] reads as (0, 0.5, 1,
    // 1).
    glm::vec4 main{0.0f};
};

class Level final : public DataAsset {
public:
    static constexpr std::string_view kTypeName = "Level";
    // The strings are the JSON keys and the member pointers decide which reader handles each
    // value. Errors in an asset name the bare key, such as "workers", without the type in front.
    static void Describe(TypeBuilder<Level>& type) {
        type.Field("workers", &Level::workers)
            .Field("pay", &Level::pay)
            .Field("worker", &Level::worker)
            .Field("next", &Level::next)
            .Field("spot", &Level::spot);
    }
    std::int32_t workers = 0;
    float pay = 0.0f;
    TemplateRef worker;
    // Lets one level name another of the same type, so a single load can pull in a chain of
    // assets.
    AssetRef<Level> next;
    Handle<SceneObject> spot;  // never allowed from content: assets outlive scenes
};

// One field of every kind the readers know.
class Probe final : public Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    // Where two numbers follow the member they are the allowed range, and a value outside it is an
    // error, not clamped. For a list the range holds for each element, and the error names the
    // list itself: [0.5, 1.5] in weights fails as "Probe.weights". Operations are registered here
    // too and take their argument as JSON.
    static void Describe(TypeBuilder<Probe>& type) {
        type.Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("big", &Probe::big)
            .Field("speed", &Probe::speed)
            .Field("precise", &Probe::precise)
            .Field("label", &Probe::label)
            .Field("size", &Probe::size)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("shade", &Probe::shade)
            .Field("turn", &Probe::turn)
            .Field("mood", &Probe::mood)
            .Field("otherMood", &Probe::otherMood)
            .Field("spawn", &Probe::spawn)
            .Field("target", &Probe::target)
            .Field("counter", &Probe::counter)
            .Field("level", &Probe::level)
            .Field("palette", &Probe::palette)
            .Field("numbers", &Probe::numbers)
            .Field("targets", &Probe::targets)
            .Field("rate", &Probe::rate, 0.0f, 100.0f)
            .Field("crew", &Probe::crew, 1, 10)
            .Field("weights", &Probe::weights, 0.0f, 1.0f)
            .Operation("SetCount", &Probe::SetCount)
            .Operation("SetMood", &Probe::SetMood);
    }
    void SetCount(std::int32_t value) { count = value; }
    void SetMood(Mood value) { mood = value; }

    bool flag = false;
    std::int32_t count = 0;
    std::int64_t big = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    glm::vec4 shade{0.0f};
    // glm's constructor takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    // Starts as Busy so that reading Calm from the content makes a visible change; mood does it
    // the other way round.
    Mood otherMood = Mood::Busy;
    TemplateRef spawn;
    Handle<SceneObject> target;
    Handle<Counter> counter;
    AssetRef<Level> level;
    AssetRef<Palette> palette;
    std::vector<std::int32_t> numbers;
    std::vector<Handle<SceneObject>> targets;
    float rate = 0.0f;
    // Starts at 1 because 0 lies outside its range of 1 to 10.
    std::int32_t crew = 1;
    std::vector<float> weights;
};

// Passed to the engine as extraTypes. A type left out here is unknown to content, and a file that
// uses it fails to load.
void RegisterTestTypes(platform::ContentTypes& types) {
    types.Register<Counter>();
    types.Register<Probe>();
    types.Register<Level>();
    types.Register<Palette>();
}

// --- Helpers ------------------------------------------------------------------------------

std::filesystem::path GoodContent() {
    // The macro is a path supplied by the build.
    return std::filesystem::path(PAINTCREW_CONTENT_TEST_DATA) / "good";
}

// The game's own types are left out, so the names in the test content resolve to the types above.
// The ParticleSystem cases still work this way, as that component does not depend on the game
// types.
testing_support::TestEngineOptions Options(const std::filesystem::path& content) {
    testing_support::TestEngineOptions options;
    options.content = content;
    options.registerGameTypes = false;
    options.extraTypes = RegisterTestTypes;
    return options;
}

// Puts each error on a line of its own for failure messages; an empty list gives empty text.
std::string Describe(const std::vector<ContentError>& errors) {
    std::string text;
    for (const ContentError& error : errors)
        text += "\n  " + error.ToString();
    return text;
}

// The stream would not create missing folders itself, so they are made first. A key such as
// "templates/Dir.json/inside.json" uses this to make a folder with a file's name. The temporary
// stream closes at the end of its statement, so the text is on disk on return.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Staged objects are not in the world yet, so its path lookup cannot find them. The path is put
// together from the object upwards: "Brick", then "Wall 1/Brick", then "House/Wall 1/Brick". The
// first match is returned, or null.
SceneObject* ByPath(const Staged& staged, std::string_view path) {
    for (const auto& object : staged) {
        std::string full = object->name();
        for (SceneObject* up = object->parent(); up; up = up->parent())
            full = up->name() + "/" + full;
        if (full == path)
            return object.get();
    }
    return nullptr;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override { Counter::created = 0; }
};

// --- A good scene -------------------------------------------------------------------------

class YardTest : public ContentTest {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can count on a
    // complete staged scene.
    void SetUp() override {
        ContentTest::SetUp();
        std::vector<ContentError> errors;
        auto built = engine->content().BuildScene(0, engine.world(), errors);
        ASSERT_TRUE(built.has_value()) << Describe(errors);
        ASSERT_TRUE(errors.empty()) << Describe(errors);
        staged = std::move(*built);
    }
    // Returns a reference, so there is nothing to hand back for a missing path. EXPECT_NE records
    // the path and the throw then ends the test before anything is dereferenced.
    SceneObject& At(std::string_view path) {
        SceneObject* object = ByPath(staged, path);
        EXPECT_NE(object, nullptr) << path;
        if (!object)
            throw std::runtime_error("no object " + std::string(path));
        return *object;
    }

    // Declared before staged, so that the staged objects are destroyed first, while the engine
    // still exists.
    testing_support::TestEngine engine{Options(GoodContent())};
    Staged staged;
};

TEST_F(YardTest, BuildsTheHierarchyParentsFirstWithoutRunningHooks) {
    // 4 House objects, the default object, Probe, and 2 Workers of 3 objects each.
    EXPECT_EQ(staged.size(), 12u);
    // Parents must come first in the list: each object's parent is looked up in the same vector
    // and has to have a lower index. Roots have no parent and are skipped.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        SceneObject* parent = staged[i]->parent();
        if (!parent)
            continue;
        auto at =
            std::find_if(staged.begin(), staged.end(), [&](const auto& o) { return o.get() == parent; });
        // Stops the test when the parent is not in the list, since the distance computed next
        // would mean nothing.
        ASSERT_NE(at, staged.end());
        EXPECT_LT(static_cast<std::size_t>(at - staged.begin()), i)
            << staged[i]->name() << " comes before its parent";
    }
    EXPECT_EQ(At("House/Wall 1/Brick").parent(), &At("House/Wall 1"));
    EXPECT_EQ(At("House").children().size(), 2u);
    // Building alone must leave no trace: the world is still empty and no hook has run.
    EXPECT_TRUE(engine.world().objects().empty());
    EXPECT_EQ(Counter::created, 0);

    // The vector is moved from here, so At can no longer find anything after this line.
    engine.world().Adopt(std::move(staged));
    // Live now: every counter of an active object was created; Wall 1 is inactive, Worker B too.
    EXPECT_EQ(engine.world().objects().size(), 12u);
    // Each worker copy holds two counters, in Brush and in Bucket. Those of Worker A ran, those of
    // the inactive Worker B did not, and the other two belong to objects outside the copies.
    EXPECT_EQ(Counter::created, 2 + 2 + 0);
}

// The position of Brick tests the whole chain of transforms: 1 up, scaled by House's 2, is 2 up;
// the turn about y leaves that as it is; adding House's (1, 2, 3) gives (1, 4, 3).
TEST_F(YardTest, ReadsNamesTagsLayersActivityAndTransforms) {
    SceneObject& house = At("House");
    EXPECT_EQ(house.tag(), "Wall");
    EXPECT_EQ(house.layer(), 8);
    EXPECT_TRUE(house.activeSelf());
    ExpectNear(house.localPosition(), {1.0f, 2.0f, 3.0f});
    ExpectNear(house.localScale(), {2.0f, 2.0f, 2.0f});
    ExpectNear(house.forward(), {1.0f, 0.0f, 0.0f});  // 90 degrees about y turns +z to +x

    SceneObject& wall = At("House/Wall 1");
    EXPECT_FALSE(wall.activeSelf());
    EXPECT_EQ(wall.layer(), 9);
    EXPECT_EQ(wall.tag(), "Untagged");
    // Brick sits 1 up in Wall 1, which sits at House's origin: House scales and turns it.
    ExpectNear(At("House/Wall 1/Brick").position(), {1.0f, 4.0f, 3.0f});

    // An object without a name in the file is called "Object". The checks after it pin the other
    // defaults a file may rely on by leaving keys out.
    SceneObject& plain = At("Object");
    EXPECT_EQ(plain.tag(), "Untagged");
    EXPECT_EQ(plain.layer(), 0);
    EXPECT_TRUE(plain.activeSelf());
    ExpectNear(plain.localPosition(), {0.0f, 0.0f, 0.0f});
    ExpectNear(plain.localScale(), {1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(plain.components().empty());
}

TEST_F(YardTest, ReadsEveryFieldKind) {
    Probe* probe = At("Probe").GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    // The smallest 32-bit value. It is written as a subtraction because 2147483648 does not fit an
    // int, so a plain minus in front of it would give a wider type.
    EXPECT_EQ(probe->count, -2147483647 - 1);
    // The value is 2^53 + 1, the first whole number a double cannot hold; a reader going through
    // double would give 9007199254740992.
    EXPECT_EQ(probe->big, 9007199254740993LL);  // not rounded through a double
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_DOUBLE_EQ(probe->precise, 0.1);
    EXPECT_EQ(probe->label, "Crew \"A\"");
    EXPECT_EQ(probe->size, glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(probe->offset, glm::vec3(1.5f, -2.0f, 3.0f));
    // Colour bytes are divided by 255, and the alpha byte of 64 is kept instead of being replaced
    // by 1.
    EXPECT_EQ(probe->tint, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f));
    EXPECT_EQ(probe->shade, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    ExpectNear(probe->turn * glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, 0.0f, 1.0f});  // 90 about x: +y to +z
    EXPECT_EQ(probe->mood, Mood::Busy);
    EXPECT_EQ(probe->otherMood, Mood::Calm);  // written as its number
    EXPECT_EQ(probe->numbers, (std::vector<std::int32_t>{1, -2, 3}));
}

TEST_F(YardTest, ResolvesReferencesToObjectsAndComponents) {
    Probe* probe = At("Probe").GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->target.get(), &At("House/Wall 1"));
    // A component field is written as the path of an object, and the reader takes the component of
    // the field's type from it.
    EXPECT_EQ(probe->counter.get(), At("House/Wall 2").GetComponent<Counter>());
    EXPECT_EQ(probe->counter->value, 3);
    ASSERT_EQ(probe->targets.size(), 4u);
    EXPECT_EQ(probe->targets[0].get(), &At("House"));
    // An empty entry keeps its place in the list as a null handle, so the entries after it do not
    // move up.
    EXPECT_FALSE(probe->targets[1]);
    EXPECT_EQ(probe->targets[2].get(), &At("House/Wall 1/Brick"));
    // A scene path goes into a template copy by the copy's own (overridden) name.
    EXPECT_EQ(probe->targets[3].get(), &At("Worker B/Brush"));
}

TEST_F(YardTest, BuildsTemplateCopiesThatReferToTheirOwnObjects) {
    // Both copies come from one template, so a reference that was resolved once and shared would
    // point into the wrong copy for at least one of them.
    for (std::string copy : {"Worker A", "Worker B"}) {
        SCOPED_TRACE(copy);
        SceneObject& root = At(copy);
        EXPECT_EQ(root.layer(), 9);  // from the template
        Probe* probe = root.GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        // The path in the template is relative to the template's root, so it resolves to the Brush
        // of this copy even when the root has been renamed.
        EXPECT_EQ(probe->target.get(), &At(copy + "/Brush"));
        EXPECT_EQ(probe->counter.get(), At(copy + "/Brush").GetComponent<Counter>());
        // A template inside a template: its references stay inside its own copy.
        SceneObject& bucket = At(copy + "/Bucket");
        ExpectNear(bucket.localPosition(), {0.0f, 0.0f, 1.0f});
        EXPECT_EQ(bucket.GetComponent<Probe>()->target.get(), &bucket);
        EXPECT_EQ(bucket.GetComponent<Probe>()->counter->value, 4);
    }
    // Worker A takes a position of its own and keeps the rest from the template, while Worker B
    // changes its activity and tag. The layer checked in the loop is the template's for both.
    ExpectNear(At("Worker A").localPosition(), {5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(At("Worker A").activeSelf());
    EXPECT_EQ(At("Worker A").tag(), "Untagged");
    EXPECT_FALSE(At("Worker B").activeSelf());
    EXPECT_EQ(At("Worker B").tag(), "Player");
}

TEST_F(YardTest, ResolvesTemplatesAndAssetsOnceAndShared) {
    std::vector<ContentError> errors;
    // The scene already loaded this template, so asking again must return the same pointer the
    // Probe's field holds, not a second template.
    TemplateRef worker = engine->content().LoadTemplate("Worker", engine.world(), errors);
    ASSERT_NE(worker, nullptr) << Describe(errors);
    Probe* probe = At("Probe").GetComponent<Probe>();
    EXPECT_EQ(probe->spawn, worker);

    const Level* first = probe->level.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->assetName(), "levels/First");
    EXPECT_EQ(first->workers, 3);
    EXPECT_FLOAT_EQ(first->pay, 1.5f);
    EXPECT_EQ(first->worker, worker);
    // ASSERT because the next lines follow the reference.
    ASSERT_TRUE(first->next);
    EXPECT_EQ(first->next->assetName(), "levels/Second");
    EXPECT_EQ(first->next->workers, 5);
    EXPECT_FALSE(first->next->next);
    // The Worker copies and the first level share one Second.
    EXPECT_EQ(At("Worker A").GetComponent<Probe>()->level.get(), first->next.get());
    // Asking by name gives the same object as following the reference, so comparing asset pointers
    // is enough to tell whether two fields name the same asset.
    EXPECT_EQ(engine->content().LoadAsset("levels/Second", TypeOf<Level>(), engine.world(), errors),
              first->next.get());
    EXPECT_EQ(probe->palette->main, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    // The errors of both direct loads were collected in one list, so this check covers them
    // together.
    EXPECT_TRUE(errors.empty()) << Describe(errors);
}

TEST_F(YardTest, InstantiatedCopiesAreLiveAndReferToTheirOwnObjects) {
    std::vector<ContentError> errors;
    TemplateRef worker = engine->content().LoadTemplate("Worker", engine.world(), errors);
    ASSERT_NE(worker, nullptr) << Describe(errors);
    platform::World& world = engine.world();
    // Instantiate puts a live copy straight into the world, with no staging step, so hooks run
    // during the call.
    SceneObject* one =
        world.Instantiate(worker, glm::vec3(1.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    SceneObject* two =
        world.Instantiate(worker, glm::vec3(2.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(one, two);
    for (SceneObject* root : {one, two}) {
        // The template is known by its file name, and an instantiated copy takes that name when
        // nothing overrides it.
        EXPECT_EQ(root->name(), "Worker");
        SceneObject* brush = root->FindChild("Brush");
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(root->GetComponent<Probe>()->target.get(), brush);
        EXPECT_EQ(root->GetComponent<Probe>()->counter.get(), brush->GetComponent<Counter>());
        SceneObject* bucket = root->FindChild("Bucket");
        ASSERT_NE(bucket, nullptr);
        EXPECT_EQ(bucket->GetComponent<Probe>()->target.get(), bucket);
    }
    ExpectNear(two->position(), {2.0f, 0.0f, 0.0f});
    EXPECT_EQ(Counter::created, 4);  // Brush and Bucket of each copy
    // Two copies of three objects. The scene staged in SetUp was not adopted, and the template's
    // own objects are not counted in the world either.
    EXPECT_EQ(world.objects().size(), 6u);
}

// --- Bad content: one table --------------------------------------------------------------

struct BadCase {
    // Also becomes part of the GoogleTest name, so it must be unique in the table and made of
    // letters and digits.
    std::string name;
    // Keys are paths relative to the content folder.
    std::map<std::string, std::string> files;  // besides project.json
    // The file, object and field must match exactly, while the message just has to contain the
    // given text.
    std::string file;                          // the error names this file,
    std::string objectPath;                    // this object,
    std::string field;                         // this field,
    std::string message;                       // and says this
    // A fault in a file the scene refers to adds an error for each file above it: a broken
    // template gives 2, its own and the scene's, and Ping within Pong within Ping gives 3. A
    // missing template or asset is a single error, at the place that names it.
    std::size_t errorCount = 1;                // the errors the load gives in all
};

// Takes the objects as JSON text separated by commas. Empty text gives a scene without objects,
// which is valid.
std::string Scene(const std::string& objects) {
    return "{\"objects\": [" + objects + "]}";
}
// The fields are pasted in after a comma, so they must not be empty or the JSON would not parse.
std::string ProbeAt(const std::string& name, const std::string& fields) {
    return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"Probe\", " + fields + "}]}";
}

std::string ProbeScene(const std::string& fields) {
    return Scene(ProbeAt("A", fields));
}
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<BadCase> BadCases() {
    const std::string bad = "scenes/Bad.json";
    // 100001 arrays inside one another, against a limit of 64. A reader that recursed once per
    // level could exhaust the stack before it reported anything.
    const std::string deep = "[" + std::string(100000, '[') + std::string(100000, ']') + "]";
    // How an object is named in an error depends on what is known about it: an invalid name falls
    // back to "Object", and a template copy without a name goes by its template, as in "Nope". A
    // component is named by index, "components[0]", while its type cannot be resolved, and by type
    // and field, "Probe.flag", after that. Data assets have no object, so that part stays empty.
    // Where a case is about one fault, the rest of its content is valid, so an error count of 1
    // holds.
    return {
        {"MalformedJson", {{bad, "{\"objects\": [{\"name\": \"A\",}]}"}}, bad, "", "", "syntax error"},
        {"DeepNesting", {{bad, "{\"objects\": " + deep + "}"}}, bad, "", "", "nested deeper than 64"},
        {"DuplicateKey", {{bad, Scene(R"({"name": "A", "name": "B"})")}}, bad, "", "", "\"name\" twice"},
        {"UnknownSceneKey", {{bad, R"({"objects": [], "objcts": []})"}}, bad, "", "objcts", "unknown key"},
        {"UnknownObjectKey",
         {{bad, Scene(R"({"name": "A", "postion": [0, 0, 0]})")}},
         bad,
         "A",
         "postion",
         "unknown key"},
        {"NameWithSlash", {{bad, Scene(R"({"name": "A/B"})")}}, bad, "Object", "name", "'/'"},
        {"UnknownComponent",
         {{bad, Scene(R"({"name": "A", "components": [{"type": "Wal"}]})")}},
         bad,
         "A",
         "components[0]",
         "unknown component type \"Wal\""},
        {"AssetAsComponent",
         {{bad, Scene(R"({"name": "A", "components": [{"type": "Level"}]})")}},
         bad,
         "A",
         "components[0]",
         "not a component"},
        {"UnknownField", {{bad, ProbeScene(R"("speeed": 1)")}}, bad, "A", "Probe.speeed", "unknown field"},
        {"BoolFromText",
         {{bad, ProbeScene(R"("flag": "yes")")}},
         bad,
         "A",
         "Probe.flag",
         "expected true or false, got \"yes\""},
        {"NumberFromText",
         {{bad, ProbeScene(R"("speed": "abc")")}},
         bad,
         "A",
         "Probe.speed",
         "expected a number, got \"abc\""},
        {"IntOutOfRange",
         {{bad, ProbeScene(R"("count": 3000000000)")}},
         bad,
         "A",
         "Probe.count",
         "from -2147483648 to 2147483647, got 3000000000"},
        {"IntFromFraction", {{bad, ProbeScene(R"("count": 1.5)")}}, bad, "A", "Probe.count", "got 1.5"},
        {"Int64Overflow",
         {{bad, ProbeScene(R"("big": 9223372036854775808)")}},
         bad,
         "A",
         "Probe.big",
         "got 9223372036854775808"},
        {"TextFromNumber", {{bad, ProbeScene(R"("label": 5)")}}, bad, "A", "Probe.label", "got 5"},
        {"VectorTooShort",
         {{bad, ProbeScene(R"("offset": [1, 2])")}},
         bad,
         "A",
         "Probe.offset",
         "an array of 3 numbers"},
        {"BadHexColour", {{bad, ProbeScene(R"("tint": "#GG0000")")}}, bad, "A", "Probe.tint", "colour"},
        {"ColourAboveOne", {{bad, ProbeScene(R"("tint": [2, 0, 0])")}}, bad, "A", "Probe.tint", "colour"},
        {"UnknownEnumName",
         {{bad, ProbeScene(R"("mood": "Angry")")}},
         bad,
         "A",
         "Probe.mood",
         "one of Calm, Busy"},
        {"EnumNumberNotInTable", {{bad, ProbeScene(R"("mood": 3)")}}, bad, "A", "Probe.mood", "got 3"},
        {"BadListElement",
         {{bad, ProbeScene(R"("numbers": [1, "x", 3])")}},
         bad,
         "A",
         "Probe.numbers[1]",
         "got \"x\""},
        {"ListFromNumber", {{bad, ProbeScene(R"("numbers": 4)")}}, bad, "A", "Probe.numbers", "an array"},
        {"BadRotation",
         {{bad, Scene(R"({"name": "A", "rotation": "up"})")}},
         bad,
         "A",
         "rotation",
         "an array of 3 numbers"},
        {"ReferenceLeadsNowhere",
         {{bad, ProbeScene(R"("target": "A/Nope")")}},
         bad,
         "A",
         "Probe.target",
         "no object at \"A/Nope\""},
        {"ReferenceInListLeadsNowhere",
         {{bad, ProbeScene(R"("targets": ["A", "B"])")}},
         bad,
         "A",
         "Probe.targets[1]",
         "no object at \"B\""},
        {"ComponentMissingOnTarget",
         {{bad, ProbeScene(R"("counter": "A")")}},
         bad,
         "A",
         "Probe.counter",
         "\"A\" has no component Counter"},
        {"UnknownTag",
         {{bad, Scene(R"({"name": "A", "tag": "Playr"})")}},
         bad,
         "A",
         "tag",
         "unknown tag \"Playr\""},
        {"UnknownLayer",
         {{bad, Scene(R"({"name": "A", "layer": "Grund"})")}},
         bad,
         "A",
         "layer",
         "unknown layer \"Grund\""},
        {"UnknownTemplateCopy",
         {{bad, Scene(R"({"template": "Nope"})")}},
         bad,
         "Nope",
         "template",
         "no template \"Nope\""},
        {"UnknownTemplateField",
         {{bad, ProbeScene(R"("spawn": "Nope")")}},
         bad,
         "A",
         "Probe.spawn",
         "no template \"Nope\""},
        {"TemplateNameLeavesItsFolder",
         {{bad, ProbeScene(R"("spawn": "../scenes/Bad")")}},
         bad,
         "A",
         "Probe.spawn",
         "not a template name"},
        {"TemplateCopyTakesNoChildren",
         {{bad, Scene(R"({"template": "Ok", "children": []})")}, {"templates/Ok.json", "{}"}},
         bad,
         "Ok",
         "children",
         "a template copy takes only"},
        {"TemplateContainsItself",
         {{bad, Scene(R"({"template": "Loop"})")},
          {"templates/Loop.json", R"({"children": [{"template": "Loop"}]})"}},
         "templates/Loop.json",
         "Loop/Loop",
         "template",
         "template \"Loop\" contains itself: Loop > Loop",
         2},
        {"TemplatesContainEachOther",
         {{bad, Scene(R"({"template": "Ping"})")},
          {"templates/Ping.json", R"({"children": [{"template": "Pong"}]})"},
          {"templates/Pong.json",
           R"({"children": [{"name": "Inner", "children": [{"template": "Ping"}]}]})"}},
         "templates/Pong.json",
         "Pong/Inner/Ping",
         "template",
         "contains itself: Ping > Pong > Ping",
         3},
        {"BadTemplateFailsTheScene",
         {{bad, Scene(R"({"template": "Broken"})")},
          {"templates/Broken.json",
           R"({"children": [{"name": "Lid", "components": [{"type": "Probe", "flag": 1}]}]})"}},
         "templates/Broken.json",
         "Broken/Lid",
         "Probe.flag",
         "expected true or false, got 1",
         2},
        {"TemplatePathLeavesTheTemplate",
         {{bad, Scene(R"({"name": "A"}, {"template": "Leaky"})")},
          {"templates/Leaky.json", R"({"components": [{"type": "Probe", "target": "A"}]})"}},
         "templates/Leaky.json",
         "Leaky",
         "Probe.target",
         "no object at \"A\"",
         2},
        {"AssetOfTheWrongType",
         {{bad, ProbeScene(R"("level": "Main")")},
          {"data/Main.json", R"({"type": "Palette", "main": [1, 1, 1]})"}},
         bad,
         "A",
         "Probe.level",
         "data asset \"Main\" is a Palette, expected a Level"},
        {"UnknownAsset",
         {{bad, ProbeScene(R"("level": "levels/Nope")")}},
         bad,
         "A",
         "Probe.level",
         "no data asset \"levels/Nope\""},
        {"AssetWithAWrongFieldType",
         {{bad, ProbeScene(R"("level": "L")")}, {"data/L.json", R"({"type": "Level", "workers": "many"})"}},
         "data/L.json",
         "",
         "workers",
         "expected a whole number, got \"many\"",
         2},
        {"AssetWithAnUnknownType",
         {{bad, ProbeScene(R"("level": "L")")}, {"data/L.json", R"({"type": "Probe"})"}},
         "data/L.json",
         "",
         "type",
         "unknown data asset type \"Probe\"",
         2},
        {"NumberAboveItsRange",
         {{bad, ProbeScene(R"("rate": 1e30)")}},
         bad,
         "A",
         "Probe.rate",
         "expected a number from 0 to 100, got 1e+30"},
        {"WholeNumberBelowItsRange",
         {{bad, ProbeScene(R"("crew": 0)")}},
         bad,
         "A",
         "Probe.crew",
         "expected a number from 1 to 10, got 0"},
        {"ListNumberOutOfRange",
         {{bad, ProbeScene(R"("weights": [0.5, 1.5])")}},
         bad,
         "A",
         "Probe.weights",
         "from 0 to 1, got 1.5"},
        // What used to allocate until the machine ran out of memory, or convert 1e30 to an int.
        {"ParticleCapacityOfTwoBillion",
         {{bad,
           Scene(
               R"({"name": "A", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]})")}},
         bad,
         "A",
         "ParticleSystem.maxParticles",
         "from 0 to 10000"},
        {"ParticleBurstOfTwoBillion",
         {{bad,
           Scene(R"({"name": "A", "components": [{"type": "ParticleSystem", "burstCount": 2000000000}]})")}},
         bad,
         "A",
         "ParticleSystem.burstCount",
         "from 0 to 10000"},
        {"ParticleRateOf1e30",
         {{bad, Scene(R"({"name": "A", "components": [{"type": "ParticleSystem", "rateOverTime": 1e30}]})")}},
         bad,
         "A",
         "ParticleSystem.rateOverTime",
         "from 0 to 10000"},
        {"TemplateNameWithANul",
         {{bad, ProbeScene(R"("spawn": "Ok\u0000../../scenes/Bad")")}, {"templates/Ok.json", "{}"}},
         bad,
         "A",
         "Probe.spawn",
         "not a template name"},
        {"TemplateCopyNameWithANul",
         {{bad, Scene(R"({"template": "Ok\u0000"})")}, {"templates/Ok.json", "{}"}},
         bad,
         "Object",
         "template",
         "not a template name"},
        {"TemplateNameWithAControlCharacter",
         {{bad, ProbeScene(R"("spawn": "O\nk")")}, {"templates/O\nk.json", "{}"}},
         bad,
         "A",
         "Probe.spawn",
         "not a template name"},
        {"AFolderWhereATemplateFileShouldBe",
         {{bad, Scene(R"({"template": "Dir"})")}, {"templates/Dir.json/inside.json", "{}"}},
         bad,
         "Dir",
         "template",
         "no template \"Dir\""},
        {"AssetReferringToASceneObject",
         {{bad, ProbeScene(R"("level": "L")")}, {"data/L.json", R"({"type": "Level", "spot": "A"})"}},
         "data/L.json",
         "",
         "spot",
         "cannot refer to scene objects",
         2},
    };
}

class BadContentTest : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, GivesAnErrorNamingFileObjectAndFieldAndBuildsNothing) {
    const BadCase& c = GetParam();
    testing_support::TempDir dir;
    // Defines one layer and one tag, so that "Grund" and "Playr" are near misses of known names.
    // It names a single scene, which each case supplies in its files.
    WriteFile(dir.path() / "project.json",
              R"({"scenes": ["scenes/Bad.json"], "layers": {"8": "Ground"}, "tags": ["Player"]})");
    for (const auto& [path, text] : c.files)
        WriteFile(dir.path() / path, text);
    // Created after the files are written, because the engine is given the content folder when it
    // is built.
    testing_support::TestEngine engine(Options(dir.path()));

    std::vector<ContentError> errors;
    auto built = engine->content().BuildScene(0, engine.world(), errors);
    EXPECT_FALSE(built.has_value());
    // The exact count catches follow-on errors, where one fault is reported again under another
    // name.
    EXPECT_EQ(errors.size(), c.errorCount) << Describe(errors);
    // Searches the whole list, so a case with several errors does not depend on the order in which
    // they are reported.
    const bool found = std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
        return e.file == c.file && e.objectPath == c.objectPath && e.field == c.field &&
               e.message.find(c.message) != std::string::npos;
    });
    EXPECT_TRUE(found) << "wanted " << c.file << ": " << c.objectPath << ": " << c.field << ": ..."
                       << c.message << "..., got" << Describe(errors);
    // The failed build must not leave part of the scene in the world.
    EXPECT_TRUE(engine.world().objects().empty());
}

// The lambda names each test after its case, so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, BadContentTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& param) { return param.param.name; });

TEST_F(ContentTest, ErrorReadsAsFileObjectFieldMessage) {
    const ContentError error{"scenes/FirstJob.json", "House/Wall 1", "GameManager.debugMode",
                             "expected true or false, got \"yes\""};
    EXPECT_EQ(
        error.ToString(),
        "scenes/FirstJob.json: House/Wall 1: GameManager.debugMode: expected true or false, got \"yes\"");
    // Empty parts are left out together with their separators, so an error without object and
    // field does not read "project.json: : : cannot be read".
    EXPECT_EQ((ContentError{"project.json", "", "", "cannot be read"}).ToString(),
              "project.json: cannot be read");
}

// Fixture for the tests that write a small content folder of their own.
class WrittenContentTest : public ContentTest {
protected:
    // Adds files to the test's own folder, and must be called before the engine is created on it.
    void Write(const std::map<std::string, std::string>& files) {
        for (const auto& [path, text] : files)
            WriteFile(dir.path() / path, text);
    }
    testing_support::TempDir dir;
};

TEST_F(WrittenContentTest, CollectsEveryErrorOfAFile) {
    // Four faults on three objects: two fields of one component, the tag of B and the layer of B's
    // unnamed child. Reading has to go on after each of them, within a component as well as across
    // objects.
    Write({{"project.json", R"({"scenes": ["scenes/Bad.json"]})"},
           {"scenes/Bad.json", Scene(ProbeAt("A", R"("flag": 1, "count": "x")") + "," +
                                     R"({"name": "B", "tag": "Nope", "children": [{"layer": "Nope"}]})")}});
    testing_support::TestEngine engine(Options(dir.path()));
    std::vector<ContentError> errors;
    EXPECT_FALSE(engine->content().BuildScene(0, engine.world(), errors).has_value());
    std::vector<std::string> where;
    for (const ContentError& e : errors)
        where.push_back(e.objectPath + ": " + e.field);
    // Sorted, so the test does not fix the order of reporting. '/' comes before ':' in ASCII,
    // which puts "B/Object: layer" ahead of "B: tag".
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where,
              (std::vector<std::string>{"A: Probe.count", "A: Probe.flag", "B/Object: layer", "B: tag"}));
}

// Files that each place (or name, through a field) the next: a chain of `count` templates, or
// of data assets, with the scene at its head.
struct Chain {
    // Shown through SCOPED_TRACE, so a failure in the loop says which chain it belongs to.
    const char* name;
    // Far above the load depth, so a loader without the limit would go through thousands of nested
    // loads.
    int count;
    std::string (*link)(int next);  // the file of link `i`, pointing at `next`
    // Either "template", for a copy placed as an object, or a component field. The test reads it
    // to decide how the scene points at T0.
    const char* headField;
    std::string (*file)(int i);
};

// Both ways of reaching another template count towards the same depth limit: placing a copy of it
// and naming it in a field.
TEST_F(WrittenContentTest, TemplatesInsideOneAnotherStopAtTheLoadDepth) {
    const Chain chains[] = {
        {"templates placing the next", 3000,
         [](int next) { return R"({"children": [{"template": "T)" + std::to_string(next) + R"("}]})"; },
         "template", [](int i) { return "templates/T" + std::to_string(i) + ".json"; }},
        {"templates naming the next in a field", 3000,
         [](int next) {
             // The first raw string ends right after the T, so the number joins it: for next = 1
             // the field reads "spawn": "T1".
             return R"({"components": [{"type": "Probe", "spawn": "T)" + std::to_string(next) + R"("}]})";
         },
         "Probe.spawn", [](int i) { return "templates/T" + std::to_string(i) + ".json"; }},
    };
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.name);
        // Both chains use the file names T0, T1 and so on, so each gets its own folder.
        testing_support::TempDir folder;
        WriteFile(folder.path() / "project.json", R"({"scenes": ["scenes/Deep.json"]})");
        const bool placed = std::string(chain.headField) == "template";
        WriteFile(folder.path() / "scenes/Deep.json",
                  placed ? Scene(R"({"template": "T0"})") : ProbeScene(R"("spawn": "T0")"));
        // Each file points at the next one, and the last is an empty template, so the chain is
        // valid in all but its length.
        for (int i = 0; i < chain.count; ++i)
            WriteFile(folder.path() / chain.file(i), i + 1 < chain.count ? chain.link(i + 1) : "{}");
        testing_support::TestEngine engine(Options(folder.path()));
        std::vector<ContentError> errors;
        EXPECT_FALSE(engine->content().BuildScene(0, engine.world(), errors).has_value());
        // Counting starts at T0, so the sixteenth file is T15. The error is reported there, at the
        // reference to T16 that goes one too deep.
        const std::string deepest =
            "templates/T" + std::to_string(platform::Content::kMaxLoadDepth - 1) + ".json";
        // The message spells the limit out as 16, so a change of kMaxLoadDepth needs this text
        // changed with it.
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file == deepest &&
                   e.message.find("more than 16 files deep (T0 > T1 > ") != std::string::npos;
        });
        EXPECT_TRUE(found) << Describe(errors);
        EXPECT_TRUE(engine.world().objects().empty());
    }
}

// D0 is placed once, D1 twice and so on up to D14 with 2^14 = 16384 copies, 32767 objects in all,
// which is over the limit of 20000. The chain is 15 files long and so stays within the load depth;
// the object count has to stop it.
TEST_F(WrittenContentTest, TemplatesThatDoubleAtEveryLevelStopAtTheObjectLimit) {
    // Each template places two copies of the next: 2^15 objects at the bottom alone.
    constexpr int kLevels = 15;
    Write({{"project.json", R"({"scenes": ["scenes/Many.json"]})"},
           {"scenes/Many.json", Scene(R"({"template": "D0"})")}});
    for (int i = 0; i < kLevels; ++i) {
        const std::string next = "D" + std::to_string(i + 1);
        // The second copy gets a name of its own, which keeps the two siblings apart in object
        // paths.
        WriteFile(dir.path() / ("templates/D" + std::to_string(i) + ".json"),
                  i + 1 < kLevels ? R"({"children": [{"template": ")" + next + R"("}, {"template": ")" +
                                        next + R"(", "name": "Twin"}]})"
                                  : std::string("{}"));
    }
    testing_support::TestEngine engine(Options(dir.path()));
    std::vector<ContentError> errors;
    EXPECT_FALSE(engine->content().BuildScene(0, engine.world(), errors).has_value());
    // Which template meets the limit depends on the order of building, so the check accepts any D
    // file as long as the error names an object and a field.
    const bool found = std::any_of(errors.begin(), errors.end(), [](const ContentError& e) {
        return e.file.starts_with("templates/D") && !e.objectPath.empty() && !e.field.empty() &&
               e.message.find("the load makes more than 20000 objects") != std::string::npos;
    });
    EXPECT_TRUE(found) << Describe(errors);
    EXPECT_TRUE(engine.world().objects().empty());
}

TEST_F(WrittenContentTest, AFailedLoadKeepsTheRunningSceneAndRunsNoHook) {
    // In the bad scene C1 and its child C2 are valid and come before the broken A. Their counters
    // would show if hooks ran while the rest was still being read.
    Write({{"project.json", R"({"scenes": ["scenes/Good.json", "scenes/Bad.json"]})"},
           {"scenes/Good.json", Scene(R"({"name": "Kept", "components": [{"type": "Counter"}]})")},
           {"scenes/Bad.json",
            Scene(R"({"name": "C1", "components": [{"type": "Counter"}], "children": [{"name": "C2", )"
                  R"("components": [{"type": "Counter"}]}]}, )" +
                  ProbeAt("A", R"("target": "Nowhere")"))}});
    testing_support::TestEngine engine(Options(dir.path()));
    // ASSERT, as the rest of the test compares against the scene loaded here.
    ASSERT_TRUE(engine->scenes().LoadNow(0));
    EXPECT_EQ(Counter::created, 1);

    EXPECT_FALSE(engine->scenes().LoadNow(1));
    EXPECT_EQ(Counter::created, 1);
    // ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(engine.world().objects().size(), 1u);
    EXPECT_EQ(engine.world().objects().front()->name(), "Kept");
    EXPECT_EQ(engine->scenes().activeSceneName(), "Good");
}

TEST_F(WrittenContentTest, TemplatesMayReferToEachOtherThroughFields) {
    // Naming a template in a field does not place a copy of it, so a circle of such fields is
    // allowed, while templates that place each other are refused. Ping2 is broken by its flag, a
    // number where true or false is expected.
    Write({{"project.json", R"({"scenes": ["scenes/S.json"]})"},
           {"scenes/S.json", Scene("")},
           {"templates/Ping.json", R"({"components": [{"type": "Probe", "spawn": "Pong"}]})"},
           {"templates/Pong.json", R"({"components": [{"type": "Probe", "spawn": "Ping"}]})"},
           // Same, but Ping2 is bad: Pong2, checked while Ping2 was, must not stay cached
           // pointing at the broken Ping2.
           {"templates/Ping2.json", R"({"components": [{"type": "Probe", "spawn": "Pong2", "flag": 0}]})"},
           {"templates/Pong2.json", R"({"components": [{"type": "Probe", "spawn": "Ping2"}]})"}});
    testing_support::TestEngine engine(Options(dir.path()));
    platform::World& world = engine.world();
    std::vector<ContentError> errors;
    TemplateRef ping = engine->content().LoadTemplate("Ping", world, errors);
    TemplateRef pong = engine->content().LoadTemplate("Pong", world, errors);
    ASSERT_TRUE(ping && pong) << Describe(errors);
    // The field of a copy holds the shared template, not a copy of it, so instantiating from field
    // to field leads from Ping to Pong and back to the same Ping.
    SceneObject* copy = world.Instantiate(ping);
    EXPECT_EQ(copy->GetComponent<Probe>()->spawn, pong);
    EXPECT_EQ(world.Instantiate(copy->GetComponent<Probe>()->spawn)->GetComponent<Probe>()->spawn, ping);

    EXPECT_EQ(engine->content().LoadTemplate("Ping2", world, errors), nullptr);
    // The order matters: loading Ping2 has already read Pong2, which has no fault of its own. It
    // must still fail here, because the template it names cannot be used.
    EXPECT_EQ(engine->content().LoadTemplate("Pong2", world, errors), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST_F(WrittenContentTest, ATemplateCopyChangesFieldsOfTheTemplatesComponents) {
    // An entry in a copy's component list changes a component the template already has. It is
    // found by type on the copy's root, or on the object given by "object", a path inside the
    // template.
    Write({{"project.json", R"({"scenes": ["scenes/S.json", "scenes/Bad.json"]})"},
           {"templates/Crate.json",
            R"({"components": [{"type": "Probe", "count": 1, "label": "crate"}],)"
            R"( "children": [{"name": "Lid", "components": [{"type": "Probe", "count": 2}]}]})"},
           // The changed reference names an object of the scene, not of the template.
           {"scenes/S.json", Scene(R"({"name": "Yard"}, {"template": "Crate", "components": [)"
                                   R"({"type": "Probe", "count": 7, "target": "Yard"},)"
                                   R"({"type": "Probe", "object": "Lid", "count": 9}]})")},
           {"scenes/Bad.json", Scene(R"({"template": "Crate", "components": [)"
                                     R"({"type": "Probe", "object": "Hinge", "count": 1},)"
                                     R"({"type": "Counter", "count": 1},)"
                                     R"({"type": "Probe", "cuont": 1}]})")}});
    testing_support::TestEngine engine(Options(dir.path()));
    ASSERT_TRUE(engine->scenes().LoadNow(0));
    SceneObject* crate = engine.world().FindByPath("Crate");
    ASSERT_NE(crate, nullptr);
    const Probe* probe = crate->GetComponent<Probe>();
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->label, "crate");  // fields the copy does not name keep the template's values
    // References in the copy's own entries are looked up in the scene, whereas references in the
    // template's file stay inside the template.
    EXPECT_EQ(probe->target.get(), engine.world().FindByPath("Yard"));
    EXPECT_EQ(crate->FindChild("Lid")->GetComponent<Probe>()->count, 9);

    std::vector<ContentError> errors;
    EXPECT_FALSE(engine->content().BuildScene(1, engine.world(), errors).has_value());
    // The first two entries find no component, one because there is no Hinge and one because Crate
    // has no Counter, so they are named by index. The third does match a Probe, so its misspelt
    // field is named instead. Capitals sort before small letters, which puts "Probe.cuont" first.
    std::vector<std::string> where;
    for (const ContentError& e : errors)
        where.push_back(e.objectPath + ": " + e.field);
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where, (std::vector<std::string>{"Crate: Probe.cuont", "Crate: components[0]",
                                               "Crate: components[1]"}));
}

TEST_F(WrittenContentTest, LoadAssetChecksTheType) {
    Write({{"project.json", R"({"scenes": ["scenes/S.json"]})"},
           {"scenes/S.json", Scene("")},
           {"data/Main.json", R"({"type": "Palette", "main": [0, 0.5, 1]})"}});
    testing_support::TestEngine engine(Options(dir.path()));
    std::vector<ContentError> errors;
    const DataAsset* palette = engine->content().LoadAsset("Main", TypeOf<Palette>(), engine.world(), errors);
    ASSERT_NE(palette, nullptr) << Describe(errors);
    // The cast relies on LoadAsset having checked the asset against the requested type; it would
    // be undefined for another type.
    EXPECT_EQ(static_cast<const Palette*>(palette)->main, glm::vec4(0.0f, 0.5f, 1.0f, 1.0f));
    // The asset is already loaded as a Palette, so the type has to be compared on each request and
    // not just when the file is read.
    EXPECT_EQ(engine->content().LoadAsset("Main", TypeOf<Level>(), engine.world(), errors), nullptr);
    // The same list served the successful load above, so a count of one also shows that load
    // reported nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "data/Main.json");
    EXPECT_NE(errors[0].message.find("is a Palette, expected a Level"), std::string::npos);
}

// --- The project file ---------------------------------------------------------------------

TEST_F(WrittenContentTest, ReadsTheProjectFile) {
    Write(
        {{"project.json", R"({"scenes": ["scenes/Boot.json", "scenes/levels/FirstJob.json"],)"
                          R"( "layers": {"0": "Default", "8": "Ground", "31": "Top"}, "tags": ["Player"]})"},
         {"scenes/Boot.json", Scene("")},
         {"scenes/levels/FirstJob.json", Scene("")}});
    // The registry can stay empty because reading the project file needs no component types. It is
    // declared before content and so is destroyed after it.
    platform::ContentTypes types;
    platform::Content content(dir.path(), types);
    std::vector<ContentError> errors;
    ASSERT_TRUE(content.LoadProject(errors)) << Describe(errors);
    EXPECT_EQ(content.SceneCount(), 2);
    // The scene name is the file name without folders and extension, so
    // "scenes/levels/FirstJob.json" is "FirstJob".
    EXPECT_EQ(content.SceneName(1), "FirstJob");
    EXPECT_EQ(content.SceneIndex("FirstJob"), 1);
    // An unknown scene name gives -1, which is not a valid index, so callers have to test for it.
    EXPECT_EQ(content.SceneIndex("Nope"), -1);
    EXPECT_EQ(content.layers().IndexOf("Default"), 0);
    EXPECT_EQ(content.layers().IndexOf("Ground"), 8);
    EXPECT_EQ(content.layers().IndexOf("Top"), 31);
    // "Untagged" and "MainCamera" are known although the project file lists just "Player".
    for (std::string_view tag : {"Untagged", "MainCamera", "Player"})
        EXPECT_TRUE(content.IsKnownTag(tag)) << tag;
    EXPECT_FALSE(content.IsKnownTag("Enemy"));
}

struct BadProject {
    std::string name;
    // Empty means that no project.json is written at all, which is the "Missing" case.
    std::string project;  // project.json; scenes/A.json exists
    std::string field;
    std::string message;
};

void PrintTo(const BadProject& c, std::ostream* out) {
    *out << c.name;
}

class BadProjectTest : public ::testing::TestWithParam<BadProject> {};

TEST_P(BadProjectTest, FailsNamingTheField) {
    const BadProject& c = GetParam();
    testing_support::TempDir dir;
    // Exists in each case, so a project that lists it fails for its own fault and not for a
    // missing scene.
    WriteFile(dir.path() / "scenes/A.json", Scene(""));
    if (!c.project.empty())
        WriteFile(dir.path() / "project.json", c.project);
    platform::ContentTypes types;
    platform::Content content(dir.path(), types);
    std::vector<ContentError> errors;
    EXPECT_FALSE(content.LoadProject(errors));
    // One fault must give exactly one error. ASSERT guards the errors[0] lines after it.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, "project.json");
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

// List entries are named by index, as in "scenes[1]", and layers by their number as written, as in
// "layers.32". When two layers share a name the error is placed on the second and mentions the
// first: layer 9 is reported as "also layer 8".
INSTANTIATE_TEST_SUITE_P(
    Table, BadProjectTest,
    ::testing::Values(
        BadProject{"Missing", "", "", "cannot be read"},
        BadProject{"NoScenes", R"({"scenes": []})", "scenes", "one or more"},
        BadProject{"MissingScene", R"({"scenes": ["scenes/A.json", "scenes/B.json"]})", "scenes[1]",
                   "does not exist"},
        BadProject{"SceneOutsideContent", R"({"scenes": ["../A.json"]})", "scenes[0]", "scene file"},
        BadProject{"UnknownKey", R"({"scenes": ["scenes/A.json"], "tag": []})", "tag", "unknown key"},
        BadProject{"LayerNumberTooHigh", R"({"scenes": ["scenes/A.json"], "layers": {"32": "X"}})",
                   "layers.32", "0 to 31"},
        BadProject{"LayerZeroRenamed", R"({"scenes": ["scenes/A.json"], "layers": {"0": "Floor"}})",
                   "layers.0", "always \"Default\""},
        BadProject{"LayerNameTwice",
                   R"({"scenes": ["scenes/A.json"], "layers": {"8": "Ground", "9": "Ground"}})", "layers.9",
                   "also layer 8"},
        BadProject{"TagNotText", R"({"scenes": ["scenes/A.json"], "tags": ["Player", 3]})", "tags[1]",
                   "tag name"}),
    [](const auto& param) { return param.param.name; });

// --- Operations read their argument with the same readers ---------------------------------

class RecordingContext final : public platform::ContentContext {
public:
    // Readers report a bad value here instead of throwing, and the call that used them returns
    // false.
    void Fail(std::string message) override { failures.push_back(std::move(message)); }
    // References are dropped without an error, as no scene exists here to look them up in. With
    // the null results below, this context suits plain values such as numbers and enum names.
    void Link(std::string, std::function<std::string(SceneObject&)>) override {}
    TemplateRef FindTemplate(std::string_view) override { return nullptr; }
    const DataAsset* FindAsset(std::string_view, const platform::TypeInfo&) override { return nullptr; }
    std::vector<std::string> failures;
};

TEST_F(ContentTest, OperationsWithAnArgumentReadItLikeAField) {
    const platform::OperationInfo* setCount = TypeOf<Probe>().FindOperation("SetCount");
    const platform::OperationInfo* setMood = TypeOf<Probe>().FindOperation("SetMood");
    // Checks both the lookups and the stored functions, because calling an empty std::function
    // would throw.
    ASSERT_TRUE(setCount && setCount->callWith && setMood && setMood->callWith);
    EXPECT_EQ(setCount->argumentType, "integer");
    // Lives on the stack and belongs to no scene object; the operation gets a plain pointer to it.
    Probe probe;
    RecordingContext context;
    EXPECT_TRUE(setCount->callWith(&probe, nlohmann::json(7), context));
    EXPECT_TRUE(setMood->callWith(&probe, nlohmann::json("Busy"), context));
    EXPECT_EQ(probe.count, 7);
    EXPECT_EQ(probe.mood, Mood::Busy);
    // The argument is read before the operation is called, so text that is not a whole number
    // leaves count at 7.
    EXPECT_FALSE(setCount->callWith(&probe, nlohmann::json("x"), context));
    EXPECT_EQ(probe.count, 7);
    // The two good calls shared this context, so a single entry means they reported nothing. The
    // wording is the same as for a bad whole number in a content file.
    ASSERT_EQ(context.failures.size(), 1u);
    EXPECT_EQ(context.failures[0], "expected a whole number, got \"x\"");
}

}  // namespace content_test
