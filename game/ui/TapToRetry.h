#pragma once
// On the fail panel: a tap restarts the level, once a short guard time after the panel shows.

#include <string_view>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class TapToRetry : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TapToRetry";
    static void Describe(platform::TypeBuilder<TapToRetry>& type);

    // The tap that failed the level (or that hit the panel as it appeared) must not restart it.
    static constexpr float kGuardSeconds = 0.2f;

    bool canBeClicked = false;

protected:
    void OnFirstActive() override;
    void OnFrame() override;  // Space or Enter on a desktop

private:
    void Click();
    void CanBeClicked();

    platform::Subscription onTap_;
};

}  // namespace game
