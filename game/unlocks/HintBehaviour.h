#pragma once
// One guide marker of a chain: whatever touches it removes it and brings out the next one. A
// marker removed some other way still brings out the next.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class HintBehaviour : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "HintBehaviour";
    static void Describe(platform::TypeBuilder<HintBehaviour>& type);

    platform::Handle<HintBehaviour> nextHint;

    void Activate();
    bool used() const { return used_; }

protected:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnDestroyed() override;

private:
    void PassNextHint();

    bool used_ = false;
};

}  // namespace game
