// Scene objects: hierarchy, transforms, look-ups and destruction.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "tests/engine/Recorder.h"
#include "tests/support/TestEngine.h"

using engine_test::Recorder;
using testing_support::TestEngine;

namespace {

// Builds small object trees in a test engine and checks poses, change stamps, look-ups,
// destruction and projection against values worked out by hand. Destroy only marks its target: the
// object and its handles last until the end of the frame, so tests run a frame before they expect
// it gone. Look-ups are repeated after changes, because an answer remembered from before must not
// outlive what it was based on.
TestEngine MakeEngine() {
    testing_support::TestEngineOptions options;
    options.registerGameTypes = false;
    return TestEngine(options);
}

// The absolute tolerance absorbs the rounding of rotations; near 10, neighbouring floats lie about
// 1e-6 apart, well below it.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Turns about +y, so 90 degrees takes +z to +x and +x to -z.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// A family of component types, for look-ups by a base type.
struct Shape : platform::Component {
    static constexpr std::string_view kTypeName = "TestShape";
};
struct Square final : Shape {
    static constexpr std::string_view kTypeName = "TestSquare";
};
struct Circle final : Shape {
    static constexpr std::string_view kTypeName = "TestCircle";
};

// A component that is also something else than a component.
struct Labelled {
    virtual ~Labelled() = default;
    std::string label = "labelled";
};
// Labelled is the second base, so its part of the object has an address of its own. A look-up by
// that type has to convert the component's pointer, not merely reinterpret it.
struct Sign : platform::Component, Labelled {
    static constexpr std::string_view kTypeName = "TestSign";
};

// Keeps the given order and repeats: an object that owns two shapes is named twice.
std::vector<std::string> Owners(const std::vector<Shape*>& shapes) {
    std::vector<std::string> names;
    for (const Shape* shape : shapes)
        names.push_back(shape->object().name());
    return names;
}

}  // namespace

TEST(Transform, WorldPoseFollowsTheParentChain) {
    TestEngine t = MakeEngine();
    auto& parent = t.world().CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Yaw(90));
    parent.SetLocalScale({2, 2, 2});
    auto& child = t.world().CreateObject("Child", &parent);
    child.SetLocalPosition({0, 0, 1});

    // +z of the parent is world +x after a 90° yaw; scale doubles the offset.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});

    // Worked back through the parent: less its position this is (0, 5, 0), the yaw about y leaves
    // that unchanged, and the scale of 2 halves it to 2.5.
    child.SetPosition({10, 5, 0});
    ExpectNear(child.localPosition(), {0, 2.5f, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});

    // Detaching keeps the world pose.
    child.SetRotation(Yaw(45));
    const glm::vec3 before = child.position();
    child.SetParent(nullptr);
    ExpectNear(child.position(), before);
    // Multiplying by the inverse leaves just the difference between the two rotations, whose angle
    // is zero when they agree.
    EXPECT_NEAR(glm::angle(child.rotation() * glm::inverse(Yaw(45))), 0.0f, 1e-3f);
    // With no parent to scale it, the child takes the factor 2 into its own scale to keep its
    // size.
    ExpectNear(child.localScale(), {2, 2, 2});
}

TEST(Transform, RotateLocalTurnsAboutTheObjectsOwnAxis) {
    TestEngine t = MakeEngine();
    auto& object = t.world().CreateObject("O");
    object.SetRotation(Yaw(90));
    // Forward is +x before this turn and -y after it. A turn about the world's x axis would have
    // left it at +x, so the check tells the two apart.
    object.RotateLocal({1, 0, 0}, 90);  // pitch down about its own right axis (world -z)
    ExpectNear(object.forward(), {0, -1, 0});
}

// What is kept from an object (a box around what it draws) is good while no change of it, its
// parents or (for the box) what is below it came after the reading taken with it.
TEST(Transform, ChangesStampTheObjectItsParentsSeeThemBelowAndItsChildrenFollow) {
    TestEngine t = MakeEngine();
    platform::World& world = t.world();
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and reach the
        // world and the object through their parameters.
        void (*change)(platform::World& world, platform::SceneObject& middle);
    };
    const Case cases[] = {
        {"local position",
         [](platform::World&, platform::SceneObject& m) {
             m.SetLocalPosition({1, 0, 0});
         }},
        {"local rotation", [](platform::World&, platform::SceneObject& m) { m.SetLocalRotation(Yaw(30)); }},
        {"local scale",
         [](platform::World&, platform::SceneObject& m) {
             m.SetLocalScale({2, 2, 2});
         }},
        {"world position",
         [](platform::World&, platform::SceneObject& m) {
             m.SetPosition({0, 3, 0});
         }},
        {"world rotation", [](platform::World&, platform::SceneObject& m) { m.SetRotation(Yaw(45)); }},
        {"turned",
         [](platform::World&, platform::SceneObject& m) {
             m.RotateLocal({0, 1, 0}, 10);
         }},
        {"switched off", [](platform::World&, platform::SceneObject& m) { m.SetActive(false); }},
        {"component added", [](platform::World&, platform::SceneObject& m) { m.AddComponent<Square>(); }},
        {"component destroyed",
         [](platform::World& w, platform::SceneObject& m) { w.Destroy(m.GetComponent<Recorder>()); }},
        {"moved under another parent",
         [](platform::World& w, platform::SceneObject& m) { m.SetParent(&w.CreateObject("Elsewhere")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& top = world.CreateObject("Top");
        auto& middle = world.CreateObject("Middle", &top);
        auto& bottom = world.CreateObject("Bottom", &middle);
        auto& sibling = world.CreateObject("Sibling", &top);
        // This is what the "component destroyed" case removes. The stamps are checked before any
        // frame runs, so there the request to destroy must itself count as a change.
        middle.AddComponent<Recorder>();
        // Taken once the tree is complete, since creating objects and adding components are
        // changes too.
        const std::uint64_t stamp = world.changeClock();
        // Reading changes nothing.
        (void)bottom.position();
        (void)middle.GetComponent<Shape>();
        EXPECT_FALSE(top.ChangedBelowSince(stamp));

        // The object and its child must now read as changed, the parent as changed only below
        // itself, and the sibling as untouched.
        c.change(world, middle);
        EXPECT_TRUE(middle.ChangedSince(stamp));
        EXPECT_TRUE(bottom.ChangedSince(stamp)) << "its place hangs on its parent's";
        EXPECT_FALSE(top.ChangedSince(stamp));
        // This holds for the move as well: the parent that was left must learn that something
        // below it has gone.
        EXPECT_TRUE(top.ChangedBelowSince(stamp));
        EXPECT_FALSE(sibling.ChangedBelowSince(stamp));
        // Each case builds its own tree. The move comes last and leaves its subtree under
        // "Elsewhere", which the check after the loop does not look at.
        world.Destroy(&top);
        t.Frame();
    }

    // A child that goes at the end of the frame changes what is below its parent, not the parent.
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent);
    t.Frame();
    world.Destroy(&child);
    // Taken after the request to destroy, so that what follows can only come from the actual
    // removal at the end of the frame.
    const std::uint64_t stamp = world.changeClock();
    t.Frame();
    EXPECT_FALSE(parent.ChangedSince(stamp));
    EXPECT_TRUE(parent.ChangedBelowSince(stamp));
}

TEST(World, AnObjectsLookUpsByABaseClassFindEachKindOfComponent) {
    TestEngine t = MakeEngine();
    auto& mixed = t.world().CreateObject("Mixed");
    mixed.AddComponent<Recorder>();
    auto* circle = mixed.AddComponent<Circle>();
    auto* sign = mixed.AddComponent<Sign>();
    auto* square = mixed.AddComponent<Square>();
    auto& plain = t.world().CreateObject("Plain");
    auto* recorder = plain.AddComponent<Recorder>();

    // Asked twice: the second answer comes from what the first learnt of each type.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(mixed.GetComponent<Shape>(), circle);
        // The sign was added between these two but does not derive from Shape, so it is left out
        // while the order of adding is kept.
        EXPECT_EQ(mixed.GetComponents<Shape>(), (std::vector<Shape*>{circle, square}));
        Labelled* labelled = mixed.GetComponent<Labelled>();
        ASSERT_EQ(labelled, static_cast<Labelled*>(sign)) << "the other base's own address";
        EXPECT_EQ(labelled->label, "labelled");
        EXPECT_EQ(plain.GetComponent<Shape>(), nullptr);
        EXPECT_EQ(plain.GetComponent<Labelled>(), nullptr);
        EXPECT_EQ(plain.GetComponent<platform::Component>(), recorder);
    }
}

TEST(World, LookUpsSeeOnlyActiveObjectsAndEnabledComponents) {
    TestEngine t = MakeEngine();
    auto& a = t.world().CreateObject("A");
    a.SetTag("Player");
    auto& b = t.world().CreateObject("B");
    b.SetTag("Player");
    auto* ra = a.AddComponent<Recorder>();
    auto* rb = b.AddComponent<Recorder>();
    // Both objects carry the tag, and the one created first is returned.
    EXPECT_EQ(t.world().FindWithTag("Player"), &a);
    EXPECT_EQ(t.world().FindAllWithTag("Player").size(), 2u);
    EXPECT_EQ(t.world().FindFirst<Recorder>(), ra);

    a.SetActive(false);
    EXPECT_EQ(t.world().FindWithTag("Player"), &b);
    EXPECT_EQ(t.world().FindFirst<Recorder>(), rb);
    // This switches off the component and not its object, so FindFirst has no recorder left: the
    // other one sits on an inactive object.
    rb->SetEnabled(false);
    EXPECT_EQ(t.world().FindFirst<Recorder>(), nullptr);
    EXPECT_EQ(b.GetComponent<Recorder>(), rb) << "the object's own look-up sees disabled components";

    auto& child = t.world().CreateObject("Child", &b);
    auto* camera = child.AddComponent<platform::Camera>();
    EXPECT_EQ(b.GetComponentInChildren<platform::Camera>(), camera);
    // The recorder is still disabled here, so the walk up the parents finds disabled components
    // too, unlike the world's FindFirst.
    EXPECT_EQ(child.GetComponentInParent<Recorder>(), rb);
    EXPECT_EQ(t.world().FindByPath("B/Child"), &child);
    EXPECT_EQ(t.world().FindByPath("B/Nobody"), nullptr);
}

// A look-up asked again answers from what it found before unless something changed in between.
TEST(World, LookUpsAskedAgainSeeEveryChangeInBetween) {
    TestEngine t = MakeEngine();
    platform::World& world = t.world();
    struct Case {
        const char* name;
        void (*change)(platform::World& world, platform::SceneObject& parent, platform::SceneObject& child);
        // The owners FindAll<Shape> sees afterwards (components run until the end of the frame).
        std::vector<std::string> shapes;
        // May differ from the shapes: a destroyed child leaves the tag look-up at once, while its
        // circle is still found until the frame ends.
        std::vector<std::string> tagged;  // and FindAllWithTag("Player")
    };
    using Object = platform::SceneObject;
    // Expected names follow creation. In the first case the parent's new circle is younger than
    // the child's, hence Parent, Child, Parent. Switching off the parent empties both lists,
    // because the child is inactive along with it.
    const Case cases[] = {
        {"a component added",
         [](platform::World&, Object& p, Object&) { p.AddComponent<Circle>(); },
         {"Parent", "Child", "Parent"},
         {"Parent", "Child"}},
        {"a component switched off",
         [](platform::World&, Object&, Object& c) { c.GetComponent<Shape>()->SetEnabled(false); },
         {"Parent"},
         {"Parent", "Child"}},
        {"the parent switched off", [](platform::World&, Object& p, Object&) { p.SetActive(false); }, {}, {}},
        {"the child re-tagged",
         [](platform::World&, Object&, Object& c) { c.SetTag("Untagged"); },
         {"Parent", "Child"},
         {"Parent"}},
        {"the child destroyed",
         [](platform::World& w, Object&, Object& c) { w.Destroy(&c); },
         {"Parent", "Child"},
         {"Parent"}},
        {"an object made",
         [](platform::World& w, Object&, Object&) {
             Object& more = w.CreateObject("More");
             more.SetTag("Player");
             more.AddComponent<Square>();
         },
         {"Parent", "Child", "More"},
         {"Parent", "Child", "More"}},
    };
    // Both vectors are reused by each look-up, which has to replace their contents. Between cases
    // they hold pointers to destroyed objects, so they must be filled again before they are read.
    std::vector<Shape*> shapes;
    std::vector<platform::SceneObject*> tagged;
    auto names = [](const std::vector<platform::SceneObject*>& objects) {
        std::vector<std::string> found;
        for (const platform::SceneObject* object : objects)
            found.push_back(object->name());
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = world.CreateObject("Parent");
        auto& child = world.CreateObject("Child", &parent);
        parent.SetTag("Player");
        child.SetTag("Player");
        parent.AddComponent<Square>();
        child.AddComponent<Circle>();
        // Asking before the change gives the world an answer to remember; the same questions
        // afterwards would expose a stale one.
        world.FindAll(shapes);
        world.FindAllWithTag("Player", tagged);
        ASSERT_EQ(Owners(shapes), (std::vector<std::string>{"Parent", "Child"}));
        ASSERT_EQ(names(tagged), (std::vector<std::string>{"Parent", "Child"}));

        c.change(world, parent, child);
        world.FindAll(shapes);
        world.FindAllWithTag("Player", tagged);
        EXPECT_EQ(Owners(shapes), c.shapes);
        EXPECT_EQ(names(tagged), c.tagged);
        for (const auto& object : world.objects()) {
            // Roots are enough, since children go with their parent. Destroy only marks, so the
            // list being walked keeps its elements until the frame below.
            if (!object->parent())
                world.Destroy(object.get());
        }
        t.Frame();
    }
}

TEST(World, LookUpsByABaseTypeKeepTheOrderOfCreationAcrossItsTypes) {
    TestEngine t = MakeEngine();
    platform::World& world = t.world();
    // The first circle goes before any look-up has seen a circle.
    auto& early = world.CreateObject("Early");
    early.AddComponent<Circle>();
    EXPECT_EQ(world.FindFirst<Square>(), nullptr);
    world.Destroy(&early);
    t.Frames(1);
    EXPECT_TRUE(world.FindAll<Shape>().empty());

    // The letter picks the component and the index completes the name, which gives S0, C1, C2, S3,
    // R4 and C5. As squares and circles alternate, simply appending one type's list to the other's
    // would give S0, S3, C1 and fail.
    const char* kinds = "SCCSRC";  // square, circle, recorder
    for (int i = 0; kinds[i]; ++i) {
        auto& object = world.CreateObject(std::string(1, kinds[i]) + std::to_string(i));
        if (kinds[i] == 'S')
            object.AddComponent<Square>();
        else if (kinds[i] == 'C')
            object.AddComponent<Circle>();
        else
            object.AddComponent<Recorder>();
    }
    EXPECT_EQ(Owners(world.FindAll<Shape>()), (std::vector<std::string>{"S0", "C1", "C2", "S3", "C5"}));
    EXPECT_EQ(world.FindAll<Circle>().size(), 3u);
    EXPECT_EQ(world.FindFirst<Shape>()->object().name(), "S0");
    EXPECT_EQ(world.FindFirst<Circle>()->object().name(), "C1");
    // The condition passes over S0, and the search goes on to the next shape in order of creation,
    // whatever its type.
    EXPECT_EQ(world.FindFirst<Shape>([](const Shape& shape) { return shape.object().name() != "S0"; })
                  ->object()
                  .name(),
              "C1");

    // Gone, switched off and added later: each look-up sees the world as it is now.
    world.Destroy(world.FindByPath("C1"));
    world.FindByPath("S0")->GetComponent<Square>()->SetEnabled(false);
    world.CreateObject("S6").AddComponent<Square>();
    // C1 stays in FindAll until this frame ends, whereas the disabled square drops out without
    // one.
    t.Frames(1);
    EXPECT_EQ(Owners(world.FindAll<Shape>()), (std::vector<std::string>{"C2", "S3", "C5", "S6"}));
    EXPECT_EQ(world.FindFirst<Shape>()->object().name(), "C2");
    EXPECT_EQ(world.FindFirst<Square>()->object().name(), "S3");
}

TEST(World, DestroyingAnObjectTakesItsChildrenAtTheEndOfTheFrame) {
    TestEngine t = MakeEngine();
    auto& parent = t.world().CreateObject("P");
    auto& child = t.world().CreateObject("C", &parent);
    platform::Handle<platform::SceneObject> parentHandle = &parent;
    platform::Handle<platform::SceneObject> childHandle = &child;
    platform::Handle<Recorder> component = child.AddComponent<Recorder>();

    t.world().Destroy(&parent);
    EXPECT_TRUE(childHandle);
    // The mark reaches the child at once, although only its parent was named and its handle still
    // reads as set.
    EXPECT_TRUE(child.IsBeingDestroyed());
    t.Frame();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(component);
    EXPECT_TRUE(t.world().objects().empty());
}

TEST(World, DestroyingOneComponentKeepsItsObject) {
    TestEngine t = MakeEngine();
    auto& object = t.world().CreateObject("O");
    platform::Handle<Recorder> first = object.AddComponent<Recorder>();
    // A second component of the same type gives the look-up something to fall back on, which shows
    // that the marked one was passed over and the search did not stop there.
    auto* second = object.AddComponent<Recorder>();
    t.world().Destroy(first.get());
    EXPECT_EQ(object.GetComponent<Recorder>(), second) << "a component being destroyed is not found";
    t.Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(object.components().size(), 1u);
}

TEST(Camera, ProjectsWorldPointsToPixelsWithYUp) {
    TestEngine t = MakeEngine();
    auto& object = t.world().CreateObject("Camera");
    object.SetTag("MainCamera");
    auto* camera = object.AddComponent<platform::Camera>();
    EXPECT_EQ(platform::Camera::Main(t.world()), camera);

    // The camera has its default pose, and the point lies straight ahead on +z. It lands on the
    // centre, (270, 480), so the view is 540 by 960 pixels, and z carries the distance of 10.
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 480.0f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 270.0f) << "+x is to the right";
    // A point at the top edge of a 60° view at distance 10 lies tan(30°) * 10 up.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10.0f, 10}).y, 960.0f, 0.01f);
}

namespace {
class LoadsNowInItsFrame : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LoadsNowInItsFrame";

protected:
    // Replacing the scene here would destroy the very component whose hook is running, while the
    // frame is still walking the components.
    void OnFrame() override { engine().scenes().LoadNow(0); }
};
}  // namespace

TEST(WorldDeathTest, ReplacingTheSceneDuringAFrameIsMisuseThatNamesTheFix) {
    // This style runs the test binary again for the child process. A bare fork would copy only the
    // calling thread, leaving locks held by others stuck.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The engine is built inside the statement, so it exists only in the process that dies. The
    // text is matched against what that process writes to standard error.
    EXPECT_DEATH(
        {
            TestEngine t = MakeEngine();
            t.world().CreateObject("X").AddComponent<LoadsNowInItsFrame>();
            t.Frame();
        },
        "call LoadScene, which loads after the frame");
}
