#pragma once
// Shows the input handler's events in the log: the drag of each frame and the touch's state.

#include <string_view>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class InputExample : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "InputExample";
    static void Describe(platform::TypeBuilder<InputExample>& type);

protected:
    void OnFirstActive() override;

private:
    platform::Subscription move_;
    platform::Subscription start_;
    platform::Subscription hold_;
    platform::Subscription release_;
    platform::Subscription idle_;
};

}  // namespace game
