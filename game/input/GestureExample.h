/*
 * Declares a component that ties one subscription per gesture to a shared display function.
 */
#pragma once
// Shows each recognised gesture as a screen message ("SWIPE LEFT", ..., "TAP").

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class GestureExample : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "GestureExample";
    static void Describe(platform::TypeBuilder<GestureExample>& type);

protected:
    void OnFirstActive() override;

private:
    // Static, so the subscribed callbacks need not capture the component.
    static void Show(const std::string& text);

    // Held as members because the gesture events are class-wide and can outlive this component.
    platform::Subscription left_;
    platform::Subscription right_;
    platform::Subscription up_;
    platform::Subscription down_;
    platform::Subscription tap_;
};

}  // namespace game
