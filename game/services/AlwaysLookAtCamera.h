#pragma once
// Keeps its object facing the main camera (labels, signs), after every frame's movement;
// reverseScaleX mirrors it once, for a face that would read backwards.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class AlwaysLookAtCamera : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AlwaysLookAtCamera";
    static void Describe(platform::TypeBuilder<AlwaysLookAtCamera>& type);

    bool reverseScaleX = false;

protected:
    void OnFirstActive() override;
    void OnAfterFrame() override;
};

}  // namespace game
