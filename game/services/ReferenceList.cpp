/*
 * Works on two maps: groups to component handles, and identifiers to the groups joined. A
 * component first gets an identifier, which opens an empty membership entry, and then passes it
 * along with itself to join or leave a group. Groups are accepted only if creation gave them a
 * list. Membership entries stay after CleanUp, emptied of the groups it removed, so the identifier
 * remains known.
 */
#include "game/services/ReferenceList.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/scene/TypeInfo.h"

namespace game {

namespace {
void Error(const std::string& text) {
    platform::Log::Error("[REFERENCE LIST] " + text);
}
}  // namespace

void ReferenceList::Describe(platform::TypeBuilder<ReferenceList>&) {}

// 42 becomes "000042", while 1234567 keeps its seven digits. The buffer has room for any 32-bit
// int with its sign and terminator.
std::string ReferenceList::FormatID(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", number);
    return text;
}

void ReferenceList::OnCreated() {
    // A second registry returns before its group lists are made, so joining a group through it
    // only logs an error.
    if (instance && instance.get() != this) {
        Error("ReferenceList instance already exists");
        return;
    }
    instance = this;
    // Indexing the map creates the empty list; a group without one is refused by the other
    // methods.
    for (const auto& [name, group] : EnumNames(Group{})) {
        if (group != Group::NONE)
            references[group];
    }
}

std::string ReferenceList::InitiateComponent() {
    ++counter;
    std::string id = FormatID(counter);
    // Creates the empty membership entry that AddReference and RemoveReference look up.
    memberships[id];
    return id;
}

const std::vector<platform::Handle<platform::Component>>* ReferenceList::ListOf(
    Group group, std::string_view action) const {
    const auto found = references.find(group);
    if (found == references.end()) {
        Error("Could not " + std::string(action) + ": Key with group " + std::string(GroupName(group)) +
              " does not exist");
        return nullptr;
    }
    return &found->second;
}

void ReferenceList::AddReference(Group group, const std::string& uniqueID, platform::Component* component) {
    const auto found = references.find(group);
    if (found == references.end()) {
        Error("Could not add: Key with group " + std::string(GroupName(group)) + " does not exist");
        return;
    }
    found->second.emplace_back(component);
    const auto member = memberships.find(uniqueID);
    if (member == memberships.end()) {
        Error("Could not add membership: Key with uniqueID " + uniqueID + " does not exist");
        return;
    }
    // A group is recorded once per identifier, so joining it again does not change its place in
    // the order.
    if (std::find(member->second.begin(), member->second.end(), group) == member->second.end())
        member->second.push_back(group);
}

void ReferenceList::RemoveReference(Group group, const std::string& uniqueID,
                                    platform::Component* component) {
    const auto found = references.find(group);
    if (found == references.end()) {
        Error("Could not remove: Key with group " + std::string(GroupName(group)) + " does not exist");
        return;
    }
    auto& list = found->second;
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [component](const auto& handle) { return handle.get() == component; });
    if (entry != list.end())
        list.erase(entry);
    const auto member = memberships.find(uniqueID);
    if (member == memberships.end()) {
        Error("Could not remove membership: Key with uniqueID " + uniqueID + " does not exist");
        return;
    }
    std::erase(member->second, group);
}

void ReferenceList::CleanUp(const std::string& uniqueID, platform::Component* component) {
    const std::vector<Group>* groups = GetMembershipList(uniqueID);
    if (!groups)
        return;
    // RemoveReference erases from the very vector that groups points to, so looping over it
    // directly would invalidate the iteration; the copy keeps the loop valid.
    const std::vector<Group> snapshot = *groups;
    for (Group group : snapshot)
        RemoveReference(group, uniqueID, component);
}

const std::vector<Group>* ReferenceList::GetMembershipList(const std::string& uniqueID) const {
    const auto member = memberships.find(uniqueID);
    if (member == memberships.end()) {
        Error("Could not return list: Key with uniqueID " + uniqueID + " does not exist");
        return nullptr;
    }
    // Other identifiers can be added without moving this list, but joining or leaving groups under
    // this one changes it.
    return &member->second;
}

Group ReferenceList::GetMembership(const std::string& uniqueID) const {
    const auto member = memberships.find(uniqueID);
    if (member == memberships.end()) {
        Error("Could not return membership: Key with uniqueID " + uniqueID + " does not exist");
        return Group::NONE;
    }
    return member->second.empty() ? Group::NONE : member->second.back();
}

}  // namespace game
