// The reference registry: identifiers, group and sphere look-ups, memberships, and the
// "[REFERENCE LIST]" errors for groups without a list and unknown identifiers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/GroupDirector.h"
#include "game/services/ReferenceExample.h"
#include "game/services/ReferenceList.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

using game::Group;
using game::ReferenceList;
using platform::LogCapture;
using platform::LogLevel;
using platform::SceneObject;
using testing_support::TestEngine;

namespace {

// Checks a registry that files components under a group and under a string identifier. The fixture
// starts one registry; tests take an identifier from InitiateComponent, register a Member with it,
// and read back through the group list, the sphere look-up and the membership look-ups. A failed
// look-up gives an empty optional, a null pointer or Group::NONE together with a logged error,
// which the parameterised suite checks case by case. The identifier counter is static and carries
// over between tests, so new identifiers are compared with its current value. The last test covers
// GroupDirector, a separate ordered list.
class Member : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Member";
    static void Describe(platform::TypeBuilder<Member>&) {}
};

class ReferenceListTest : public ::testing::Test {
protected:
    ReferenceListTest() {
        registry = t.world().CreateObject("Registry").AddComponent<ReferenceList>();
        // Gives the registry its start-up frame, so that test bodies can register members straight
        // away.
        t.Frame();
    }
    Member* At(glm::vec3 position) {
        SceneObject& object = t.world().CreateObject("Member");
        object.SetPosition(position);
        return object.AddComponent<Member>();
    }
    // A missing group and an empty one both come back as an empty vector here. Tests that need to
    // tell them apart call GetList themselves.
    std::vector<Member*> List(Group group = Group::PLAYER) {
        return registry->GetList<Member>(group).value_or(std::vector<Member*>{});
    }

    TestEngine t;
    ReferenceList* registry = nullptr;
};

TEST_F(ReferenceListTest, IdentifiersCountUpInSixDigitsAndGrowPastAMillion) {
    // Read first because earlier tests in the same process may have advanced the static counter; a
    // fixed first identifier would depend on the test order.
    const int before = ReferenceList::counter;
    const std::string first = registry->InitiateComponent();
    EXPECT_EQ(first, ReferenceList::FormatID(before + 1));
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(registry->InitiateComponent(), ReferenceList::FormatID(before + 2));
    EXPECT_EQ(ReferenceList::FormatID(1), "000001");
    // Six digits is a minimum width: 1 is padded to 000001, while 1000000 keeps its seven digits
    // and is not cut.
    EXPECT_EQ(ReferenceList::FormatID(1000000), "1000000");
}

TEST_F(ReferenceListTest, RegisteringTwiceListsTwiceButJoinsOnce) {
    Member* member = At({0, 0, 0});
    const std::string id = registry->InitiateComponent();
    registry->AddReference(Group::PLAYER, id, member);
    registry->AddReference(Group::PLAYER, id, member);
    // The group list holds one entry per registration, whereas the memberships of an identifier
    // hold each group once.
    EXPECT_EQ(List(), (std::vector<Member*>{member, member}));
    EXPECT_EQ(*registry->GetMembershipList(id), std::vector<Group>{Group::PLAYER});
    EXPECT_EQ(registry->GetMembership(id), Group::PLAYER);

    // One removal takes out one of the two list entries but ends the membership altogether. The
    // member is then still listed although its identifier belongs to no group.
    registry->RemoveReference(Group::PLAYER, id, member);
    EXPECT_EQ(List(), std::vector<Member*>{member});
    EXPECT_TRUE(registry->GetMembershipList(id)->empty());
    EXPECT_EQ(registry->GetMembership(id), Group::NONE);
}

TEST_F(ReferenceListTest, CleanUpLeavesEveryGroupAndKeepsTheIdentifier) {
    Member* a = At({0, 0, 0});
    Member* b = At({0, 0, 0});
    const std::string idA = registry->InitiateComponent();
    const std::string idB = registry->InitiateComponent();
    registry->AddReference(Group::PLAYER, idA, a);
    registry->AddReference(Group::PLAYER, idB, b);
    LogCapture log;
    registry->CleanUp(idA, a);
    EXPECT_EQ(List(), std::vector<Member*>{b});
    // After a clean-up the identifier is still known, with an empty membership list. A null
    // pointer would mean an identifier that was never handed out.
    ASSERT_NE(registry->GetMembershipList(idA), nullptr);
    EXPECT_TRUE(registry->GetMembershipList(idA)->empty());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "[REFERENCE LIST]"));
}

TEST_F(ReferenceListTest, TheSphereKeepsMembersOnItsSurfaceInRegistrationOrder) {
    // Around the origin with radius 3 the distances are 3.01 (just out), exactly 3 (in, as the
    // bound is inclusive), about 1.73 (in) and about 14.1 (out).
    Member* far = At({3.01f, 0, 0});
    Member* surface = At({0, 3, 0});
    Member* inside = At({1, 1, 1});
    Member* offCentre = At({10, 0, 10});
    for (Member* m : {far, surface, inside, offCentre})
        registry->AddReference(Group::PLAYER, registry->InitiateComponent(), m);
    const auto near = registry->GetListInSphere<Member>(Group::PLAYER, {0, 0, 0}, 3.0f);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(*near, (std::vector<Member*>{surface, inside}));
    // A radius of zero still finds the member standing exactly on the centre, because its distance
    // of 0 does not exceed the radius.
    EXPECT_EQ(registry->GetListInSphere<Member>(Group::PLAYER, {10, 0, 10}, 0.0f)->size(), 1u);
}

TEST_F(ReferenceListTest, ADestroyedMemberIsLeftOutOfTheLists) {
    Member* gone = At({0, 0, 0});
    Member* stays = At({0, 0, 0});
    registry->AddReference(Group::PLAYER, registry->InitiateComponent(), gone);
    registry->AddReference(Group::PLAYER, registry->InitiateComponent(), stays);
    // The member is destroyed without RemoveReference or CleanUp, so the look-ups themselves have
    // to leave out entries whose component is gone.
    t.world().Destroy(&gone->object());
    t.Frame();
    EXPECT_EQ(List(), std::vector<Member*>{stays});
    EXPECT_EQ(*registry->GetListInSphere<Member>(Group::PLAYER, {0, 0, 0}, 1.0f),
              std::vector<Member*>{stays});
}

// Every error names itself with the tag and does nothing else.
struct ErrorCase {
    // Selects the branch in the test body and also becomes the suffix of the test name, so it must
    // match the branch's spelling and hold only characters gtest accepts in names. A name that
    // matches no branch makes no failing call, and the log check then fails.
    const char* name;
    // Text that has to occur in a logged error.
    std::string expected;
};

class ReferenceListErrors : public ReferenceListTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ReferenceListErrors, AreLoggedWithTheTagAndChangeNothing) {
    Member* member = At({0, 0, 0});
    const std::string id = registry->InitiateComponent();
    // This registered member is the baseline: whatever the failing call does, the group must still
    // list exactly this one at the end.
    registry->AddReference(Group::PLAYER, id, member);
    const std::string name = GetParam().name;
    // Starts after the set-up, so a matching error can only come from the case itself.
    LogCapture log;
    if (name == "AddToNull") {
        // A fresh identifier is used because id already belongs to PLAYER, and only an identifier
        // without groups can show that nothing was recorded.
        const std::string other = registry->InitiateComponent();
        registry->AddReference(Group::NONE, other, member);
        EXPECT_TRUE(registry->GetMembershipList(other)->empty()) << "no membership recorded";
    } else if (name == "RemoveFromNull") {
        registry->RemoveReference(Group::NONE, id, member);
    } else if (name == "ListOfNull") {
        EXPECT_FALSE(registry->GetList<Member>(Group::NONE).has_value());
    } else if (name == "SphereOfNull") {
        EXPECT_FALSE(registry->GetListInSphere<Member>(Group::NONE, {0, 0, 0}, 5).has_value());
    } else if (name == "MembershipListOfUnknown") {
        EXPECT_EQ(registry->GetMembershipList("999999"), nullptr);
    } else if (name == "MembershipOfUnknown") {
        EXPECT_EQ(registry->GetMembership("999999"), Group::NONE);
    } else if (name == "CleanUpOfUnknown") {
        // The member is registered, but under another identifier. The list check below shows that
        // an unknown identifier does not pull it out of its group.
        registry->CleanUp("999999", member);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().expected)) << GetParam().expected;
    EXPECT_EQ(List(), std::vector<Member*>{member}) << "the registered member stays";
}

// The messages write the group as NULL where the enumerator is NONE. CleanUpOfUnknown expects the
// same text as MembershipListOfUnknown, so changing that message affects both cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceListErrors,
    ::testing::Values(
        ErrorCase{"AddToNull", "[REFERENCE LIST] Could not add: Key with group NULL does not exist"},
        ErrorCase{"RemoveFromNull", "[REFERENCE LIST] Could not remove: Key with group NULL does not exist"},
        ErrorCase{"ListOfNull", "[REFERENCE LIST] Could not return list: Key with group NULL does not exist"},
        ErrorCase{"SphereOfNull",
                  "[REFERENCE LIST] Could not return list: Key with group NULL does not exist"},
        ErrorCase{"MembershipListOfUnknown",
                  "[REFERENCE LIST] Could not return list: Key with uniqueID 999999 does not exist"},
        ErrorCase{"MembershipOfUnknown",
                  "[REFERENCE LIST] Could not return membership: Key with uniqueID 999999 does not exist"},
        ErrorCase{"CleanUpOfUnknown",
                  "[REFERENCE LIST] Could not return list: Key with uniqueID 999999 does not exist"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReferenceListTest, ASecondRegistryStaysInertWhileTheFirstLives) {
    LogCapture log;
    auto* second = t.world().CreateObject("Second").AddComponent<ReferenceList>();
    t.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[REFERENCE LIST] ReferenceList instance already exists"));
    // The slot stays with the first registry, and the second is left without even the PLAYER
    // group, hence the empty optional below.
    EXPECT_EQ(ReferenceList::instance.get(), registry);
    EXPECT_FALSE(second->GetList<Member>(Group::PLAYER).has_value()) << "it has no lists";

    // The second registry is still alive at this point and does not move up into the freed slot;
    // if it did, the third could not register.
    t.world().Destroy(&registry->object());
    t.Frame();
    auto* third = t.world().CreateObject("Third").AddComponent<ReferenceList>();
    t.Frame();
    EXPECT_EQ(ReferenceList::instance.get(), third) << "once the first is gone a new one registers";
}

TEST_F(ReferenceListTest, TheExampleJoinsLeavesAndCallsItsGroup) {
    LogCapture log;
    SceneObject& near = t.world().CreateObject("Near");
    near.AddComponent<game::ReferenceExample>();
    // The first example gets a frame of its own before the second exists, because the expected
    // lines depend on that order.
    t.Frame();
    SceneObject& far = t.world().CreateObject("Far");
    far.SetPosition({5, 0, 0});
    far.AddComponent<game::ReferenceExample>();
    t.Frame();
    std::vector<std::string> lines;
    // Each captured line is compared, so one extra message logged by an example or by the registry
    // breaks this test.
    for (const platform::LogLine& line : log.Lines())
        lines.push_back(line.text);
    const std::string id1 = near.GetComponent<game::ReferenceExample>()->uniqueID;
    const std::string id2 = far.GetComponent<game::ReferenceExample>()->uniqueID;
    const std::string can = "I can do that";
    // An example logs the group's size after joining and again after leaving. It must then have
    // joined once more, since the first example answers the calls right after the count of 0.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "The component with ID: " + id1 + " is a member of: PLAYER", "PLAYER has 1 members",
                  "PLAYER has 0 members", can, can,  // the list, then the sphere
                  "The component with ID: " + id2 + " is a member of: PLAYER", "PLAYER has 2 members",
                  "PLAYER has 1 members", can, can, can}));  // two listed, only the near one in the sphere
}

// Plain int elements let the order of the group be compared directly, without members in a scene.
class Crew : public game::GroupDirector<int> {
public:
    static constexpr std::string_view kTypeName = "Crew";
    static void Describe(platform::TypeBuilder<Crew>&) {}
};

TEST(GroupDirectorTest, AddingAListedElementMovesItToTheEnd) {
    TestEngine t;
    Crew& director = *t.world().CreateObject("Crew").AddComponent<Crew>();
    director.Add(1);
    director.Add(2);
    director.Add(3);
    // Adding 1 again to 1, 2, 3 takes out the old entry and appends it, giving 2, 3, 1.
    // ReferenceList behaves differently and lists a repeated member twice.
    director.Add(1);
    EXPECT_EQ(director.group, (std::vector<int>{2, 3, 1}));
    director.Remove(3);
    EXPECT_EQ(director.group, (std::vector<int>{2, 1}));
    director.CleanGroup();
    EXPECT_TRUE(director.group.empty());
}

}  // namespace
