#pragma once
// Shows the reference registry in use, in the log: it joins the PLAYER group, lists the
// group, leaves and joins again, and calls every member, then those near the world origin.

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class ReferenceExample : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ReferenceExample";
    static void Describe(platform::TypeBuilder<ReferenceExample>& type);

    static constexpr float kNearRadius = 3.0f;

    std::string uniqueID;

    void DoSomething();

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;
};

}  // namespace game
