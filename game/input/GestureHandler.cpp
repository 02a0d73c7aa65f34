/*
 * Turns a touch into at most one gesture event. The press records time and position, and the
 * release measures both against them, passes the result with the configured limits to Classify,
 * and fires the event EventFor picks. Touch points come from the current input handler, so both
 * steps do nothing without one.
 */
#include "game/input/GestureHandler.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/input/InputHandler.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void GestureHandler::Describe(platform::TypeBuilder<GestureHandler>& type) {
    type.Field("designedScreen", &GestureHandler::designedScreen)
        .Field("minTimeForSwipe", &GestureHandler::minTimeForSwipe, 0.0f, 60.0f)
        .Field("maxTimeForSwipe", &GestureHandler::maxTimeForSwipe, 0.0f, 60.0f)
        .Field("minDistanceForSwipe", &GestureHandler::minDistanceForSwipe, 0.0f, 100000.0f)
        .Field("maxDistanceForTap", &GestureHandler::maxDistanceForTap, 0.0f, 100000.0f)
        .Field("maxTimeForTap", &GestureHandler::maxTimeForTap, 0.0f, 60.0f);
}

void GestureHandler::OnFirstActive() {
    onRelease_ = platform::Subscription(InputHandler::OnRelease, [this] { TouchRelease(); });
    onStart_ = platform::Subscription(InputHandler::OnStart, [this] { TouchStart(); });
    const int screenWidth = engine().screen().width;
    // Scales by width alone: a design width of 1080 on a 540-pixel screen gives 2, so 60 pixels of
    // travel count as 120 against the distance limits.
    widthCoef = screenWidth > 0 ? designedScreen.x / static_cast<float>(screenWidth) : 1.0f;
}

void GestureHandler::TouchStart() {
    // The touch events come from the scene's input handler; without one there is no touch to read.
    const InputHandler* input = InputHandler::instance.get();
    if (!input)
        return;
    startTouchTime = time().Now();
    // Read inside the start event, so the input handler must have set lastTouchPoint before firing
    // it.
    startTouchPosition = input->lastTouchPoint;
}

void GestureHandler::TouchRelease() {
    const InputHandler* input = InputHandler::instance.get();
    if (!input)
        return;
    const float seconds = static_cast<float>(time().Now() - startTouchTime);
    const GestureLimits limits{minTimeForSwipe, maxTimeForSwipe, minDistanceForSwipe, maxDistanceForTap,
                               maxTimeForTap};
    if (const std::optional<GestureType> gesture =
            Classify(startTouchPosition, input->lastTouchPoint, seconds, widthCoef, limits))
        EventFor(*gesture).Fire();
}

// Works from its arguments alone, with positions in screen pixels and the limits in design pixels
// and seconds.
std::optional<GestureType> GestureHandler::Classify(glm::vec2 start, glm::vec2 end, float seconds,
                                                    float widthCoef, const GestureLimits& limits) {
    const float distance = glm::distance(start, end) * widthCoef;
    // Tested before the tap, so a touch that meets both sets of limits counts as a swipe. One that
    // is too quick or too slow for a swipe can still pass as a tap below.
    if (distance >= limits.minDistanceForSwipe && seconds >= limits.minTimeForSwipe &&
        seconds <= limits.maxTimeForSwipe) {
        // Start minus end, with screen y growing upwards; a diagonal counts as horizontal.
        const float dx = start.x - end.x;
        const float dy = start.y - end.y;
        // From (100, 100) to (300, 150), dx is -200 and dy is -50, so the touch is horizontal and
        // a swipe to the right. On an exact diagonal both flags hold, and the order of the tests
        // decides.
        const bool horizontal = std::abs(dx) >= std::abs(dy);
        const bool vertical = std::abs(dy) >= std::abs(dx);
        if (dx < 0.0f && horizontal)
            return GestureType::SWIPERIGHT;
        if (dx > 0.0f && horizontal)
            return GestureType::SWIPELEFT;
        if (dy > 0.0f && vertical)
            return GestureType::SWIPEDOWN;
        if (dy < 0.0f && vertical)
            return GestureType::SWIPEUP;
        // A "swipe" without any travel is neither a swipe nor a tap.
        return std::nullopt;
    }
    if (distance <= limits.maxDistanceForTap && seconds <= limits.maxTimeForTap)
        return GestureType::TAP;
    // Anything between the limits, such as a long press, yields no gesture and fires nothing.
    return std::nullopt;
}

GestureStateHandler& GestureHandler::EventFor(GestureType gesture) {
    switch (gesture) {
        case GestureType::SWIPELEFT:
            return OnSwipeLeft;
        case GestureType::SWIPERIGHT:
            return OnSwipeRight;
        case GestureType::SWIPEUP:
            return OnSwipeUp;
        case GestureType::SWIPEDOWN:
            return OnSwipeDown;
        // Leaves the switch for the shared return, so the function returns a valid event on every
        // path.
        case GestureType::TAP:
            break;
    }
    return OnTap;
}

}  // namespace game
