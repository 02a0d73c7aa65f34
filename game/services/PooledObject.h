#pragma once
// On an object that comes from the object pool: when its particle system has stopped, the
// object goes back to the pool instead of lingering.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PooledObject : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PooledObject";
    static void Describe(platform::TypeBuilder<PooledObject>& type);

    bool isParticle = false;  // its particle system's stop recycles it

protected:
    void OnFirstActive() override;
};

}  // namespace game
