// A component's designer fields read back and written through its one field list, by kind, as
// the inspector edits them.

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/inspector/Inspector.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace inspector_test {

using platform::FieldKind;
using platform::FieldValue;

// A sample component with one field for each kind of value is described once, and the tests reach
// its members through that description instead of by name in code. A value travels as a variant:
// `set` checks it and stores it in the member, `get` turns the member back into a variant, and
// `read` fills the member from JSON. Tests compare the variant with the member itself, so a setter
// and getter that merely agree with each other are not enough. Fields without a setter can be
// shown but not edited.
enum class Shade { Light = 0, Dark = 7 };
// Dark has the value 7 but sits at position 1, so an index mistaken for the enum's value would not
// go unnoticed.
constexpr std::array<std::pair<std::string_view, Shade>, 2> kShades{
    {{"Light", Shade::Light}, {"Dark", Shade::Dark}}};
// The unnamed parameter only selects the overload for this enum. The span points into a constant
// with static storage, so it stays valid after the return.
std::span<const std::pair<std::string_view, Shade>> EnumNames(Shade) {
    return kShades;
}

class Sample final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "InspectorSample";
    // The tests look fields up by these strings, so a renamed field must be renamed there too. The
    // two numbers on the last field are an inclusive range: 1 to 5 is accepted, 0 and 6 are
    // refused.
    static void Describe(platform::TypeBuilder<Sample>& type) {
        type.Field("flag", &Sample::flag)
            .Field("count", &Sample::count)
            .Field("big", &Sample::big)
            .Field("speed", &Sample::speed)
            .Field("precise", &Sample::precise)
            .Field("label", &Sample::label)
            .Field("size", &Sample::size)
            .Field("offset", &Sample::offset)
            .Field("tint", &Sample::tint)
            .Field("turn", &Sample::turn)
            .Field("shade", &Sample::shade)
            .Field("target", &Sample::target)
            .Field("steps", &Sample::steps)
            .Field("coatsAllowed", &Sample::coatsAllowed, 1, 5);
    }
    bool flag = false;
    std::int32_t count = 3;
    std::int64_t big = 0;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "plain";
    glm::vec2 size{1.0f, 2.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    // The quaternion constructor takes w first, so this is the identity: no rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Shade shade = Shade::Light;
    platform::Handle<platform::SceneObject> target;
    std::vector<std::int32_t> steps;
    // Starts inside its range and away from 5, the value the write test stores.
    std::int32_t coatsAllowed = 2;
};

class FieldValues : public ::testing::Test {
protected:
    // The field description belongs to the type, not to an object, so `get`, `set` and `read` are
    // each given the object through target().
    const platform::FieldInfo& Field(const std::string& name) {
        const platform::FieldInfo* field = platform::TypeOf<Sample>().FindField(name);
        EXPECT_NE(field, nullptr) << name;
        return *field;
    }
    // The accessors take an untyped pointer, which must be converted back to the same pointer type
    // it was made from. The cast to the base class settles that type before the address becomes
    // `void*`.
    void* target() { return static_cast<platform::Component*>(sample); }

    // Members are initialised in the order they are declared and each uses the one before, so this
    // order must stay. GoogleTest builds a new fixture for each test, so a value written in one
    // test does not reach the next.
    testing_support::TestEngine t;
    platform::SceneObject& object = t.world().CreateObject("Box");
    Sample* sample = object.AddComponent<Sample>();
};

// Equality with room for rounding. Three-part vectors may differ by less than 0.001 per component,
// since a rotation goes from degrees to a quaternion and back; numbers may differ by less than
// 1e-6. Other kinds must match exactly. Different kinds are unequal, and testing that first keeps
// std::get from throwing on the wrong alternative.
bool Near(const FieldValue& a, const FieldValue& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* v = std::get_if<glm::vec3>(&a))
        return glm::all(glm::lessThan(glm::abs(*v - std::get<glm::vec3>(b)), glm::vec3(1e-3f)));
    if (const auto* d = std::get_if<double>(&a))
        return std::abs(*d - std::get<double>(b)) < 1e-6;
    return a == b;
}

// `memberHolds` looks at the member directly, past the getter. It must be false before the write,
// or the case would pass without anything being stored.
struct WriteCase {
    const char* name;
    const char* field;
    FieldKind kind;
    FieldValue written;
    FieldValue readBack;
    std::function<bool(const Sample&)> memberHolds;
};

TEST_F(FieldValues, EachKindIsWrittenToTheMemberAndReadBack) {
    // The cases share one sample, so each field appears once and still has its default when its
    // turn comes. The 64-bit case uses 2 to the power 40, which a passage through 32 bits would
    // lose. The fractions are exact in binary, so the members can be compared with ==.
    const WriteCase cases[] = {
        {"bool", "flag", FieldKind::Bool, true, true, [](const Sample& s) { return s.flag; }},
        {"int32", "count", FieldKind::Integer, std::int64_t{-42}, std::int64_t{-42},
         [](const Sample& s) { return s.count == -42; }},
        {"int64", "big", FieldKind::Integer, std::int64_t{1} << 40, std::int64_t{1} << 40,
         [](const Sample& s) { return s.big == (std::int64_t{1} << 40); }},
        {"float", "speed", FieldKind::Number, 2.75, 2.75, [](const Sample& s) { return s.speed == 2.75f; }},
        {"double", "precise", FieldKind::Number, 0.125, 0.125,
         [](const Sample& s) { return s.precise == 0.125; }},
        {"text", "label", FieldKind::Text, std::string("Wall 3"), std::string("Wall 3"),
         [](const Sample& s) { return s.label == "Wall 3"; }},
        {"vector2", "size", FieldKind::Vector2, glm::vec2(4.0f, -1.0f), glm::vec2(4.0f, -1.0f),
         [](const Sample& s) { return s.size == glm::vec2(4.0f, -1.0f); }},
        {"vector3", "offset", FieldKind::Vector3, glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(1.0f, 2.0f, 3.0f),
         [](const Sample& s) { return s.offset == glm::vec3(1.0f, 2.0f, 3.0f); }},
        {"colour", "tint", FieldKind::Colour, glm::vec4(0.5f, 0.25f, 0.0f, 1.0f),
         glm::vec4(0.5f, 0.25f, 0.0f, 1.0f),
         [](const Sample& s) { return s.tint == glm::vec4(0.5f, 0.25f, 0.0f, 1.0f); }},
        {"rotation in degrees", "turn", FieldKind::Rotation, glm::vec3(0.0f, 90.0f, 0.0f),
         glm::vec3(0.0f, 90.0f, 0.0f),
         [](const Sample& s) {
             // A quaternion and its negative are the same rotation, hence the absolute value:
             // close to 1 means equal in either sign.
             return std::abs(glm::dot(s.turn, platform::math::Euler(0.0f, 90.0f, 0.0f))) > 0.9999f;
         }},
        {"within its range", "coatsAllowed", FieldKind::Integer, std::int64_t{5}, std::int64_t{5},
         [](const Sample& s) { return s.coatsAllowed == 5; }},
        {"enum by name", "shade", FieldKind::Enum, std::string("Dark"), std::string("Dark"),
         [](const Sample& s) { return s.shade == Shade::Dark; }},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FieldInfo& field = Field(c.field);
        EXPECT_EQ(field.kind, c.kind);
        // A read-only field has no setter, so the test ends here before trying to call one.
        ASSERT_TRUE(field.set);
        EXPECT_FALSE(c.memberHolds(*sample)) << "the case must start from another value";
        EXPECT_TRUE(field.set(target(), c.written));
        EXPECT_TRUE(c.memberHolds(*sample));
        EXPECT_TRUE(Near(field.get(target()), c.readBack));
    }
}

TEST_F(FieldValues, ReadsTheLiveValueTheGameSet) {
    sample->count = 17;
    sample->shade = Shade::Dark;
    sample->label = "changed in play";
    sample->turn = platform::math::Euler(30.0f, 0.0f, 0.0f);
    // The member has 32 bits but is read as a 64-bit integer, and variants are equal only if they
    // hold the same alternative, so the expected type must be spelled out.
    EXPECT_EQ(Field("count").get(target()), FieldValue(std::int64_t{17}));
    EXPECT_EQ(Field("shade").get(target()), FieldValue(std::string("Dark")));
    EXPECT_EQ(Field("label").get(target()), FieldValue(std::string("changed in play")));
    EXPECT_TRUE(Near(Field("turn").get(target()), glm::vec3(30.0f, 0.0f, 0.0f)));
    // The names come in the order of kShades.
    EXPECT_EQ(Field("shade").enumNames, (std::vector<std::string>{"Light", "Dark"}));
}

struct RefusedCase {
    const char* name;
    const char* field;
    FieldValue written;
};

TEST_F(FieldValues, RefusesAWrongKindAnOutOfRangeValueOrAnUnknownNameAndKeepsTheField) {
    // Finite as a double but far above the largest float, about 3.4e38, so a plain conversion
    // could not keep it.
    const double huge = 1e300;
    // The integer limits are widened to 64 bits before 1 is added or subtracted, so the sum itself
    // does not overflow. Kinds are not converted even where the value would fit: 2.0 is refused
    // for an integer, and 7 for the enum although Dark has that value.
    const RefusedCase cases[] = {
        {"text into a bool", "flag", std::string("yes")},
        {"number into an integer", "count", 2.0},
        {"above int32", "count", std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1},
        {"below int32", "count", std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1},
        {"not a number", "speed", std::numeric_limits<double>::quiet_NaN()},
        {"beyond float", "speed", huge},
        {"infinite vector", "offset", glm::vec3(0.0f, std::numeric_limits<float>::infinity(), 0.0f)},
        {"vector2 into a vector3", "offset", glm::vec2(1.0f, 1.0f)},
        {"unknown enum name", "shade", std::string("Medium")},
        {"enum by number", "shade", std::int64_t{7}},
        {"rotation as a colour", "turn", glm::vec4(0.0f)},
        {"above its range", "coatsAllowed", std::int64_t{6}},
        {"below its range", "coatsAllowed", std::int64_t{0}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FieldInfo& field = Field(c.field);
        // Read just before the write and compared exactly afterwards: a refused value must leave
        // no part of itself behind, such as the finite components of the infinite vector.
        const FieldValue before = field.get(target());
        EXPECT_FALSE(field.set(target(), c.written));
        EXPECT_EQ(field.get(target()), before);
    }
}

TEST_F(FieldValues, ReferencesAndListsAreShownAsTextAndCannotBeWritten) {
    EXPECT_EQ(Field("target").kind, FieldKind::ReadOnly);
    EXPECT_FALSE(Field("target").set);
    EXPECT_EQ(Field("target").get(target()), FieldValue(std::string("none")));
    // The handle was unset until now and read as "none"; once set, the field shows the object's
    // name.
    sample->target = &t.world().CreateObject("Ladder");
    EXPECT_EQ(Field("target").get(target()), FieldValue(std::string("Ladder")));

    EXPECT_FALSE(Field("steps").set);
    // Only the number of items is shown, not the items themselves.
    sample->steps = {1, 2, 3};
    EXPECT_EQ(Field("steps").get(target()), FieldValue(std::string("3 items")));
}

// The same list the content loader reads: a value read from content is the value shown.
class RecordingContext final : public platform::ContentContext {
public:
    // Messages are collected instead of ending the load, so the test can check that there were
    // none.
    void Fail(std::string message) override { failures.push_back(std::move(message)); }
    // Links and lookups do nothing here, which is enough for the enum and the colour read below:
    // neither refers to another object, template or asset.
    void Link(std::string, std::function<std::string(platform::SceneObject&)>) override {}
    platform::TemplateRef FindTemplate(std::string_view) override { return nullptr; }
    const platform::DataAsset* FindAsset(std::string_view, const platform::TypeInfo&) override {
        return nullptr;
    }
    std::vector<std::string> failures;
};

TEST_F(FieldValues, AValueReadFromContentIsTheValueShown) {
    RecordingContext context;
    ASSERT_TRUE(Field("shade").read(target(), nlohmann::json("Dark"), context));
    // The pairs of hex digits are red, green, blue and alpha: FF is 255 / 255 = 1, and 80 is 128 /
    // 255, about 0.502.
    ASSERT_TRUE(Field("tint").read(target(), nlohmann::json("#FF000080"), context));
    EXPECT_TRUE(context.failures.empty());
    EXPECT_EQ(Field("shade").get(target()), FieldValue(std::string("Dark")));
    const glm::vec4 tint = std::get<glm::vec4>(Field("tint").get(target()));
    EXPECT_FLOAT_EQ(tint.x, 1.0f);
    EXPECT_NEAR(tint.w, 128.0f / 255.0f, 1e-3f);
}

// A plain TEST, since it needs an engine but no sample component. The call must report false
// rather than fail when there is no inspector to show.
TEST(InspectorHeadless, AHeadlessRunHasNoInspectorToToggle) {
    testing_support::TestEngine t;
    EXPECT_FALSE(platform::ToggleInspector(t.engine()));
}

}  // namespace inspector_test
