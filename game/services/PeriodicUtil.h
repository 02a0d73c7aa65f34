#pragma once
// A registered slot for periodic helpers; it has no behaviour of its own.

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class PeriodicUtil : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PeriodicUtil";
    static void Describe(platform::TypeBuilder<PeriodicUtil>&) {}

    static inline platform::Handle<PeriodicUtil> instance;

protected:
    void OnCreated() override { instance = this; }
};

}  // namespace game
