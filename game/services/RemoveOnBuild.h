#pragma once
// Objects that carry it exist only in the scene file (notes, guides): removed on creation.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class RemoveOnBuild : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "RemoveOnBuild";
    static void Describe(platform::TypeBuilder<RemoveOnBuild>& type);

protected:
    void OnCreated() override;
};

}  // namespace game
