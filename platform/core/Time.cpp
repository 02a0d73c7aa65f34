/*
 * Advances the game clocks once per frame and turns scaled time into whole physics steps.
 * BeginFrame fills the accumulator that TakeDuePhysicsSteps then drains.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace platform {

void Time::SetTimeScale(float scale) {
    PC_ASSERT(scale >= 0.0f, "The time scale cannot be negative: pass 0 to pause, 1 for normal speed.");
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
    PC_ASSERT(step > 0.0f, "The physics step must be longer than 0 s (the default is 0.02 s).");
    fixedDeltaTime_ = step;
}

void Time::SetMaximumDeltaTime(float seconds) {
    PC_ASSERT(seconds > 0.0f, "The maximum frame time must be longer than 0 s.");
    maximumDeltaTime_ = seconds;
}

void Time::BeginFrame(float unscaledDelta) {
    // Negative deltas count as 0. The cap applies before scaling, so at scale 2 game time can
    // advance by twice the maximum.
    unscaledDeltaTime_ = std::clamp(unscaledDelta, 0.0f, maximumDeltaTime_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::TakeDuePhysicsSteps() {
    // A tiny tolerance so 0.02 s frames do not lose a step to rounding.
    constexpr double kEpsilon = 1e-9;
    int steps = 0;
    // With 0.05 s built up and 0.02 s steps, this returns 2 and leaves about 0.01 s.
    while (accumulator_ + kEpsilon >= fixedDeltaTime_) {
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    return steps;
}

}  // namespace platform
