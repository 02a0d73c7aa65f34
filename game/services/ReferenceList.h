#pragma once
// A scene-wide registry through which components find each other by group instead of
// searching the scene. A component asks for a unique identifier, registers under groups, and
// others list a group, or its members within a sphere. Errors are logged with the
// "[REFERENCE LIST]" tag and the call then does nothing or returns nothing.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "game/services/Group.h"
#include "platform/core/Assert.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class ReferenceList : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ReferenceList";
    static void Describe(platform::TypeBuilder<ReferenceList>& type);

    // The first registry keeps the slot while it lives; a second one stays inert.
    static inline platform::Handle<ReferenceList> instance;
    // Never reset, so identifiers stay unique across scene loads for the whole run.
    static inline int counter = 0;

    std::string InitiateComponent();
    void AddReference(Group group, const std::string& uniqueID, platform::Component* component);
    void RemoveReference(Group group, const std::string& uniqueID, platform::Component* component);
    void CleanUp(const std::string& uniqueID, platform::Component* component);

    // The group's components as T in registration order; none (logged) for a group without a
    // list. A registered component that has been destroyed is left out.
    template <class T>
    std::optional<std::vector<T*>> GetList(Group group) const;
    // The same, only those whose objects lie within radius of center (the surface counts).
    template <class T>
    std::optional<std::vector<T*>> GetListInSphere(Group group, const glm::vec3& center, float radius) const;

    // The registry's own list (read only); null (logged) for an unregistered identifier.
    const std::vector<Group>* GetMembershipList(const std::string& uniqueID) const;
    // The last group joined; NONE for none, or (logged) for an unregistered identifier.
    Group GetMembership(const std::string& uniqueID) const;

    // The identifier format: at least six digits with leading zeros.
    static std::string FormatID(int number);

protected:
    void OnCreated() override;

private:
    const std::vector<platform::Handle<platform::Component>>* ListOf(Group group,
                                                                     std::string_view action) const;
    template <class T>
    static T* As(platform::Component* component);

    std::map<std::string, std::vector<Group>> memberships;
    std::map<Group, std::vector<platform::Handle<platform::Component>>> references;
};

template <class T>
T* ReferenceList::As(platform::Component* component) {
    T* typed = dynamic_cast<T*>(component);
    PC_ASSERT(typed != nullptr,
              "Every component registered under a group must be of the type the group is listed as: "
              "register only such components, or list the group as a common base class.");
    return typed;
}

template <class T>
std::optional<std::vector<T*>> ReferenceList::GetList(Group group) const {
    const auto* list = ListOf(group, "return list");
    if (!list)
        return std::nullopt;
    std::vector<T*> result;
    for (const auto& entry : *list) {
        if (platform::Component* component = entry.get())
            result.push_back(As<T>(component));
    }
    return result;
}

template <class T>
std::optional<std::vector<T*>> ReferenceList::GetListInSphere(Group group, const glm::vec3& center,
                                                              float radius) const {
    const auto* list = ListOf(group, "return list");
    if (!list)
        return std::nullopt;
    std::vector<T*> result;
    for (const auto& entry : *list) {
        platform::Component* component = entry.get();
        if (!component)
            continue;
        const glm::vec3 offset = component->object().position() - center;
        if (glm::dot(offset, offset) <= radius * radius)
            result.push_back(As<T>(component));
    }
    return result;
}

}  // namespace game
