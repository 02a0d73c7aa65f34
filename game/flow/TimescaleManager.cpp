#include "game/flow/TimescaleManager.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void TimescaleManager::Describe(platform::TypeBuilder<TimescaleManager>& type) {
    type.Field("slowTimeScale", &TimescaleManager::slowTimeScale, 0.0f, 100.0f)
        .Field("normalTimescale", &TimescaleManager::normalTimescale, 0.0f, 100.0f)
        .Operation("SlowmoOn", &TimescaleManager::SlowmoOn)
        .Operation("SlowmoOff", &TimescaleManager::SlowmoOff);
}

void TimescaleManager::OnCreated() {
    instance = this;
}

void TimescaleManager::SlowmoOn() {
    if (slowingDown_)
        return;
    slowingDown_ = true;
    StartSlide(slowTimeScale);
}

void TimescaleManager::SlowmoOff() {
    StartSlide(normalTimescale);
}

void TimescaleManager::StartSlide(float targetTimeScale) {
    StopAllRoutines();
    // A routine needs an active object; an inactive manager sets the scale at once instead.
    if (!object().activeInHierarchy()) {
        currentTimeScale_ = std::max(targetTimeScale, 0.0f);
        engine().time().SetTimeScale(currentTimeScale_);
        return;
    }
    StartRoutine(SlideTimescale(targetTimeScale));
}

platform::Routine TimescaleManager::SlideTimescale(float targetTimeScale) {
    // A negative designer value would be refused by the engine: no scale goes below a pause.
    const float target = std::max(targetTimeScale, 0.0f);
    const float start = currentTimeScale_;
    float counter = 0.0f;
    // Real time, so the slide takes as long whatever the scale it starts from.
    while (counter < kSlidePeriod) {
        counter += time().UnscaledDeltaTime();
        const float s = platform::math::Lerp(start, target, std::min(counter / kSlidePeriod, 1.0f));
        currentTimeScale_ = s;
        engine().time().SetTimeScale(s);
        co_await platform::NextFrame{};
    }
    currentTimeScale_ = target;
}

}  // namespace game
