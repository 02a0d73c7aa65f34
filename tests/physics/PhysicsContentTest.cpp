// Physics from content: colliders, bodies and layer masks in scenes, the layer pairs that
// project.json switches off, and the errors bad names give.

#include <fstream>

#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/scene/TypeInfo.h"
#include "tests/physics/PhysicsScene.h"

using platform::LayerMask;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// Stands in for a game component that holds a layer mask, so the scene files can set one by layer
// name and the tests can read back the bits.
class MaskHolder : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "MaskHolder";
    // The name given here is the key scene files use, and it comes back in error text as
    // "MaskHolder.mask".
    static void Describe(platform::TypeBuilder<MaskHolder>& type) { type.Field("mask", &MaskHolder::mask); }
    LayerMask mask;
};

TestEngineOptions Options(const std::filesystem::path& content) {
    TestEngineOptions options;
    options.content = content;
    options.registerGameTypes = false;
    // With the game's own types left out, the scenes' MaskHolder entries depend on this
    // registration.
    options.extraTypes = [](platform::ContentTypes& types) { types.Register<MaskHolder>(); };
    return options;
}

}  // namespace

TEST(PhysicsContent, SceneCollidersBodiesAndMasks) {
    TestEngine t(Options(PHYSICS_TEST_DATA));
    ASSERT_TRUE(t->scenes().LoadNow(0));
    platform::PhysicsWorld& physics = t->physics();
    EXPECT_EQ(physics.ColliderCount(), 3u);
    EXPECT_EQ(physics.BodyCount(), 1u);
    // Only the pair named in the project file is switched off: layer 9 passes through itself but
    // still meets layer 8.
    EXPECT_FALSE(physics.LayersCollide(9, 9));  // "Bucket" with "Bucket"
    EXPECT_TRUE(physics.LayersCollide(9, 8));

    platform::SceneObject* painter = t.world().FindWithTag("Player");
    ASSERT_NE(painter, nullptr);
    // One bit per layer: layers 12 and 8 give 4096 + 256 = 4352.
    EXPECT_EQ(painter->GetComponent<MaskHolder>()->mask.bits, (1u << 12) | (1u << 8));

    // The painter lands on the ground, feet first (its capsule's centre is 1 above its origin).
    t.Frames(100, 0.02f);
    // 100 frames of 0.02 s are two seconds of play, enough to fall and come to rest.
    EXPECT_NEAR(painter->position().y, 0.0f, 0.02f);
    // The wall's size is scaled by its object: 2 wide.
    const auto walls = physics.OverlapSphere({0.9f, 1, 2}, 0.05f, LayerMask::Of({12}));
    // The sphere spans x from 0.85 to 0.95, which an unscaled wall 1 wide, ending at 0.5, would
    // not reach. The check is fatal because front() needs an element.
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls.front()->object().name(), "Wall");
    const platform::Collider::Bounds bounds = walls.front()->WorldBounds();
    EXPECT_NEAR(bounds.min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.z, 2.1f, 1e-4f);
}

TEST(PhysicsContent, UnknownLayerInAMaskNamesTheField) {
    TestEngine t(Options(PHYSICS_TEST_DATA));
    std::vector<platform::ContentError> errors;
    // Building the scene directly hands the errors to the test. The index in "mask[1]" counts from
    // zero, so it points at the second layer of the list.
    EXPECT_FALSE(t->content().BuildScene(1, t.world(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "scenes/BadMask.json: Painter: MaskHolder.mask[1]: unknown layer \"Nope\" (layers are named in "
              "project.json)");
}

TEST(PhysicsContent, BadLayerPairsInTheProjectFile) {
    struct Case {
        const char* physics;
        const char* error;
    };
    const Case cases[] = {
        {R"({"ignoreLayerPairs": [["Bucket", "Nope"]]})",
         "project.json: physics.ignoreLayerPairs[0][1]: unknown layer \"Nope\""},
        {R"({"ignoreLayerPairs": [["Bucket"]]})",
         "project.json: physics.ignoreLayerPairs[0]: expected two layer"},
        {R"({"ignoreLayerPairs": "Bucket"})", "project.json: physics.ignoreLayerPairs: expected an array"},
        {R"({"ignore": []})", "project.json: physics.ignore: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.physics);
        // A fresh directory for each case keeps one case's project file from being read by the
        // next.
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.path() / "scenes");
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before LoadProject reads the file.
        std::ofstream(dir.path() / "scenes" / "Empty.json") << R"({"objects": []})";
        // "Bucket" is the one layer named here, which makes "Nope" unknown. The case's text
        // becomes the value of the "physics" key.
        std::ofstream(dir.path() / "project.json")
            << R"({"scenes": ["scenes/Empty.json"], "layers": {"9": "Bucket"}, "physics": )" << c.physics
            << "}";
        platform::ContentTypes types;
        platform::Content content(dir.path(), types);
        std::vector<platform::ContentError> errors;
        EXPECT_FALSE(content.LoadProject(errors));
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the expected text may leave off the end of the message.
        EXPECT_EQ(errors[0].ToString().rfind(c.error, 0), 0u) << errors[0].ToString();
    }
}
