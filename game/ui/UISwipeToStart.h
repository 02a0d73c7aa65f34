#pragma once
// Starts the level with a horizontal swipe of enough length, gathered within one second, and
// hides the start panel.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class UISwipeToStart : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UISwipeToStart";
    static void Describe(platform::TypeBuilder<UISwipeToStart>& type);

    static constexpr float kWindowSeconds = 1.0f;
    static constexpr float kGuardSeconds = 0.5f;

    float distanceToTrigger = 0.3f;  // in screen widths, after sensitivity
    float sensitivity = 1.0f;

    float gathered() const { return totalDistanceInTime; }

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    void ResetTimer();

    float totalDistanceInTime = 0.0f;
    int screenWidth = 0;
};

}  // namespace game
