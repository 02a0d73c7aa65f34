// Shuffles, random picks and nearest-element searches.

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/MiscUtil.h"
#include "platform/core/Random.h"
#include "platform/scene/TypeInfo.h"
#include "tests/support/TestEngine.h"

namespace MiscUtil = game::MiscUtil;
using platform::Handle;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Tests the random helpers by seeding the shared generator and the nearest-element searches by
// placing marked objects in a test world. The random tests repeat a draw hundreds of times and
// collect the outcomes, so they check which results can occur and not how evenly. The search tests
// pass lists of pointers or handles together with a point. They pin down the less obvious rules:
// the later of equally near elements wins, and elements that are gone or at a NaN distance are
// passed over.
class Marker : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Marker";
};

// Derives from Marker so that one list of Marker pointers can hold both kinds, which the
// type-converting search needs.
class Beacon final : public Marker {
public:
    static constexpr std::string_view kTypeName = "Beacon";
};

TEST(MiscUtil, ShufflingNoneOrOneElementChangesNothingAndDrawsNothing) {
    platform::Random::Seed(9);
    // A copy of the whole generator state. Equality at the end proves that no number was drawn,
    // which matters because an extra draw would shift the later results of a seeded run.
    const std::mt19937_64 before = platform::Random::Generator();
    std::vector<int> none;
    std::vector<int> one{42};
    MiscUtil::ShuffleList(none);
    MiscUtil::ShuffleList(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(platform::Random::Generator(), before);
}

TEST(MiscUtil, ShufflingPermutesAndEveryElementReachesEveryPlace) {
    platform::Random::Seed(10);
    const std::vector<int> original{0, 1, 2, 3, 4};
    std::map<int, std::set<int>> placesOf;
    for (int round = 0; round < 300; ++round) {
        std::vector<int> list = original;
        MiscUtil::ShuffleList(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        // Sorting a copy back to the original shows that nothing was lost or duplicated, while
        // list keeps its shuffled order for the place count below.
        ASSERT_EQ(sorted, original);
        for (int place = 0; place < 5; ++place)
            placesOf[list[place]].insert(place);
    }
    // Five distinct places for each element rule out a shuffle that can never leave an element
    // where it was, or never move it to some position.
    for (int element : original)
        EXPECT_EQ(placesOf[element].size(), 5u) << element;
}

TEST(MiscUtil, ASeededRunShufflesTheSameWay) {
    auto shuffled = [](std::uint64_t seed) {
        platform::Random::Seed(seed);
        std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        MiscUtil::ShuffleList(list);
        return list;
    };
    // Each call reseeds first, so the result depends on the seed alone and not on draws made by
    // earlier tests.
    EXPECT_EQ(shuffled(4), shuffled(4));
    EXPECT_NE(shuffled(4), shuffled(5));
}

TEST(MiscUtil, RandomPicksReachEveryElementAndNothingElse) {
    platform::Random::Seed(12);
    const std::vector<char> list{'a', 'b', 'c'};
    const std::array<char, 3> array{'x', 'y', 'z'};
    std::set<char> fromList, fromArray, moreRandomList, moreRandomArray;
    for (int i = 0; i < 300; ++i) {
        fromList.insert(MiscUtil::ChooseRandomlyList(list));
        fromArray.insert(MiscUtil::ChooseRandomly(std::span(array)));
        // The list form returns an optional, and value() would throw if it were empty. The span
        // form on the next line gives the element directly.
        moreRandomList.insert(MiscUtil::ChooseRandomlyMoreRandom(list).value());
        moreRandomArray.insert(MiscUtil::ChooseRandomlyMoreRandom(std::span(array)));
    }
    EXPECT_EQ(fromList, (std::set<char>{'a', 'b', 'c'}));
    EXPECT_EQ(moreRandomList, (std::set<char>{'a', 'b', 'c'}));
    EXPECT_EQ(fromArray, (std::set<char>{'x', 'y', 'z'}));
    EXPECT_EQ(moreRandomArray, (std::set<char>{'x', 'y', 'z'}));
}

TEST(MiscUtil, AnEmptyListHasNoMoreRandomPickAndTheOtherPicksRefuseOne) {
    EXPECT_EQ(MiscUtil::ChooseRandomlyMoreRandom(std::vector<int>{}), std::nullopt);
    // Death tests run the statement in a child process. The threadsafe style starts the test
    // program afresh for it instead of continuing from a fork, which matters if other threads are
    // running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(MiscUtil::ChooseRandomlyList(std::vector<int>{}), "non-empty list");
    EXPECT_DEATH(MiscUtil::ChooseRandomly(std::span<const int>()), "non-empty array");
}

class Nearest : public ::testing::Test {
protected:
    // Places a new object in the fixture's world and returns its component, which lives only as
    // long as that object. T defaults to Marker, and tests name Beacon when they need the derived
    // type.
    template <class T = Marker>
    T* At(glm::vec3 position) {
        SceneObject& object = t.world().CreateObject("Marker");
        object.SetPosition(position);
        return object.AddComponent<T>();
    }

    TestEngine t;
};

TEST_F(Nearest, FindsTheNearestComponentAndTheLastOfEquallyNearOnes) {
    Marker* far = At({10, 0, 0});
    Marker* tieFirst = At({0, 0, 2});
    Marker* tieLast = At({0, 2, 0});
    const glm::vec3 origin{0, 0, 0};
    // Both ties are at distance 2, so the order in the list decides. The next line reverses the
    // list and gets the other one.
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Marker*>{far, tieFirst, tieLast}, origin), tieLast);
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Marker*>{tieLast, tieFirst, far}, origin), tieFirst);
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Marker*>{far}, origin), far);
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Marker*>{}, origin), nullptr);
    // Measured in 3D: height counts.
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Marker*>{At({1, 0, 0}), At({0, 0.5f, 0.5f})}, {0, 0, 0})
                  ->object()
                  .position(),
              glm::vec3(0, 0.5f, 0.5f));
}

TEST_F(Nearest, PassesOverDestroyedElementsAndNaNDistances) {
    Marker* gone = At({0, 0, 0});
    Marker* kept = At({5, 0, 0});
    // Taken while the component still exists. The destroyed marker sat exactly at the search
    // point, so it would win if the search did not skip it.
    const Handle<Marker> goneHandle(gone);
    t.world().Destroy(&gone->object());
    t.Frame();
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Handle<Marker>>{goneHandle, kept}, {0, 0, 0}), kept);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Marker* broken = At({nan, 0, 0});
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Marker*>{kept, broken}, {0, 0, 0}), kept);
    // With no usable distance at all the answer is null, the same as for an empty list.
    EXPECT_EQ(MiscUtil::GetClosest(std::vector<Marker*>{broken}, {0, 0, 0}), nullptr);
}

TEST_F(Nearest, GetClosestOldConvertsTheNearestToTheRequestedType) {
    Beacon* beacon = At<Beacon>({1, 0, 0});
    Marker* plain = At({3, 0, 0});
    const std::vector<Marker*> both{plain, beacon};
    EXPECT_EQ(MiscUtil::GetClosestOld<Beacon>(both, {0, 0, 0}), beacon);
    // From x = 4 the plain marker is 1 away and the beacon 3. The type is applied after the
    // nearest is chosen, so the search gives null and does not fall back to the beacon.
    EXPECT_EQ(MiscUtil::GetClosestOld<Beacon>(both, {4, 0, 0}), nullptr);  // the nearest is no beacon
    EXPECT_EQ(MiscUtil::GetClosestOld<Marker>(both, {4, 0, 0}), plain);
}

TEST_F(Nearest, SceneObjectsInListsAndArraysTieToTheLaterOne) {
    SceneObject& a = t.world().CreateObject("A");
    a.SetPosition({1, 0, 0});
    SceneObject& b = t.world().CreateObject("B");
    b.SetPosition({-1, 0, 0});
    SceneObject& c = t.world().CreateObject("C");
    c.SetPosition({0, 0, 3});
    const std::vector<SceneObject*> list{a.root(), b.root(), c.root()};
    // A and B are both 1 away from the origin, and B comes later in this list. The array below
    // puts A after B, and the answer changes to A.
    EXPECT_EQ(MiscUtil::GetClosestSceneObject(list, {0, 0, 0}), &b);
    EXPECT_EQ(MiscUtil::GetClosestSceneObject(list, {0, 0, 2}), &c);
    const std::array<SceneObject*, 3> array{&b, &a, &c};
    EXPECT_EQ(MiscUtil::GetClosestSceneObject(std::span(array), {0, 0, 0}), &a);
    EXPECT_EQ(MiscUtil::GetClosestSceneObject(std::vector<Handle<SceneObject>>{}, {0, 0, 0}), nullptr);
}

}  // namespace
