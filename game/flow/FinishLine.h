#pragma once
// The end of a runner level: a trigger volume that wins the level when the player's character
// enters it, once, and then removes itself (its object stays).

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class FinishLine : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FinishLine";
    static void Describe(platform::TypeBuilder<FinishLine>& type);

    bool used() const { return used_; }
    // Runs right after the win; a subclass adds its own finish (a cheer, a camera move).
    virtual void OnFinish() {}

protected:
    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool used_ = false;
};

}  // namespace game
