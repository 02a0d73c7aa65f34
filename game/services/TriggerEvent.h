#pragma once
// A trigger volume that runs calls wired in the content when an object with the given tag
// enters it: a checkpoint that moves a stage bar, a pit that fails a runner level.

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/ContentEvent.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class TriggerEvent : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TriggerEvent";
    static void Describe(platform::TypeBuilder<TriggerEvent>& type);

    std::string tag = "Player";
    bool once = true;
    platform::ContentEvent onEnter;

    bool used() const { return used_; }

protected:
    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool used_ = false;
};

}  // namespace game
