#pragma once
// Recognises one gesture per touch when it is released: a swipe in one of four directions or a
// tap. It listens to the input handler's start and release events; distances are measured in
// pixels of a reference screen width, so the thresholds mean the same on every device.

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "game/input/GestureType.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

using GestureStateHandler = platform::Event<>;

// The designer's limits of a swipe and a tap: times in seconds, distances in reference pixels.
struct GestureLimits {
    float minTimeForSwipe = 0.0f;
    float maxTimeForSwipe = 0.0f;
    float minDistanceForSwipe = 0.0f;
    float maxDistanceForTap = 0.0f;
    float maxTimeForTap = 0.0f;
};

class GestureHandler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "GestureHandler";
    static void Describe(platform::TypeBuilder<GestureHandler>& type);

    // Class-wide: they outlive the scene, so subscribers remove themselves.
    static inline GestureStateHandler OnSwipeLeft;
    static inline GestureStateHandler OnSwipeRight;
    static inline GestureStateHandler OnSwipeUp;
    static inline GestureStateHandler OnSwipeDown;
    static inline GestureStateHandler OnTap;

    // The content sets these; the defaults make a usable control without it.
    glm::vec2 designedScreen{1080.0f, 1920.0f};  // only the width is used
    float minTimeForSwipe = 0.05f;
    float maxTimeForSwipe = 1.0f;
    float minDistanceForSwipe = 100.0f;
    float maxDistanceForTap = 40.0f;
    float maxTimeForTap = 0.4f;

    // What a touch from `start` to `end` (device pixels) lasting `seconds` is; none when it is
    // neither a swipe nor a tap. widthCoef turns device pixels into reference pixels.
    static std::optional<GestureType> Classify(glm::vec2 start, glm::vec2 end, float seconds, float widthCoef,
                                               const GestureLimits& limits);
    static GestureStateHandler& EventFor(GestureType gesture);

protected:
    void OnFirstActive() override;

private:
    void TouchStart();
    void TouchRelease();

    double startTouchTime = 0.0;  // game clock; a float would lose milliseconds in a long session
    glm::vec2 startTouchPosition{0.0f};
    float widthCoef = 1.0f;
    platform::Subscription onStart_;
    platform::Subscription onRelease_;
};

}  // namespace game
