#pragma once
// Shows the object pool at work: spawns `count` copies of `obj` at the origin when first
// active and hands every spawned copy of it back two seconds later.

#include <string_view>

#include "platform/content/FieldReaders.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PoolingExample : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PoolingExample";
    static void Describe(platform::TypeBuilder<PoolingExample>& type);

    platform::TemplateRef obj;
    int count = 0;

    void Clean();

protected:
    void OnFirstActive() override;
};

}  // namespace game
