/*
 * Walks through the registry's calls in the order they depend on: get an identifier, join with it,
 * then query. Everything happens on first activation, and destruction undoes the registration.
 * Without a registry the component stays unregistered and logs nothing.
 */
#include "game/services/ReferenceExample.h"

#include <string>

#include "game/services/ReferenceList.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
// Counts the live members; a group without a list is logged as 0. Listing them as ReferenceExample
// requires that each live member is of that type.
void LogCount(const ReferenceList& registry) {
    const auto members = registry.GetList<ReferenceExample>(Group::PLAYER);
    const std::size_t count = members ? members->size() : 0;
    platform::Log::Info(std::string(GroupName(Group::PLAYER)) + " has " + std::to_string(count) + " members");
}
}  // namespace

void ReferenceExample::Describe(platform::TypeBuilder<ReferenceExample>& type) {
    type.Field("uniqueID", &ReferenceExample::uniqueID)
        .Operation("DoSomething", &ReferenceExample::DoSomething);
}

void ReferenceExample::DoSomething() {
    platform::Log::Info("I can do that");
}

void ReferenceExample::OnFirstActive() {
    ReferenceList* registry = ReferenceList::instance.get();
    if (!registry)
        return;
    uniqueID = registry->InitiateComponent();
    registry->AddReference(Group::PLAYER, uniqueID, this);
    // The pointer leads into the registry's own list, so the loop only reads and leaves joining
    // and leaving until afterwards.
    if (const std::vector<Group>* groups = registry->GetMembershipList(uniqueID)) {
        for (Group group : *groups) {
            platform::Log::Info("The component with ID: " + uniqueID +
                                " is a member of: " + std::string(GroupName(group)));
        }
    }
    LogCount(*registry);
    registry->RemoveReference(Group::PLAYER, uniqueID, this);
    LogCount(*registry);
    registry->AddReference(Group::PLAYER, uniqueID, this);
    if (const auto members = registry->GetList<ReferenceExample>(Group::PLAYER)) {
        for (ReferenceExample* member : *members)
            member->DoSomething();
    }
    // The test is on squared distance: an object at (1, 2, 2) gives 9, equal to 3 * 3, and is
    // included.
    if (const auto near =
            registry->GetListInSphere<ReferenceExample>(Group::PLAYER, glm::vec3(0.0f), kNearRadius)) {
        for (ReferenceExample* member : *near)
            member->DoSomething();
    }
}

void ReferenceExample::OnDestroyed() {
    // Members leave the registry themselves before they go.
    if (ReferenceList* registry = ReferenceList::instance.get(); registry && !uniqueID.empty())
        registry->CleanUp(uniqueID, this);
}

}  // namespace game
