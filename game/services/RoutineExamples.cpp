/*
 * Runs a timer as a coroutine that advances once per frame. It can be started through the
 * operation registered in Describe or, with startOnFirstActive set, at the first activation; an
 * object inactive in the hierarchy starts nothing. finished_ turns false when the routine begins
 * and true when it ends.
 */
#include "game/services/RoutineExamples.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void RoutineExamples::Describe(platform::TypeBuilder<RoutineExamples>& type) {
    type.Field("period", &RoutineExamples::period, 0.0f, 3600.0f)
        .Field("startOnFirstActive", &RoutineExamples::startOnFirstActive)
        .Operation("StartPeriodicProcess", &RoutineExamples::StartPeriodicProcess);
}

void RoutineExamples::OnFirstActive() {
    if (startOnFirstActive)
        StartPeriodicProcess();
}

void RoutineExamples::StartPeriodicProcess() {
    if (object().activeInHierarchy())
        StartRoutine(PeriodicProcess());
}

platform::Routine RoutineExamples::PeriodicProcess() {
    finished_ = false;
    float counter = 0.0f;
    // The time of the current frame is added before the wait, so the total may overshoot: a period
    // of 1 with frames of 0.4 s ends at 1.2. A period of 0 skips the loop and finishes in the same
    // step.
    while (counter < period) {
        counter += time().DeltaTime();
        co_await platform::NextFrame{};
    }
    finished_ = true;
    platform::Log::Info("[examples] periodic process ended after " + std::to_string(counter) + " s");
}

}  // namespace game
