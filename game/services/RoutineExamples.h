#pragma once
// A step-wise routine in its plainest form: PeriodicProcess counts frame time up to a period of
// one second, one frame per step, and ends. Nothing starts it on its own; the content may call
// StartPeriodicProcess, and the log tells when it ends.

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class RoutineExamples : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "RoutineExamples";
    static void Describe(platform::TypeBuilder<RoutineExamples>& type);

    float period = 1.0f;
    bool startOnFirstActive = false;

    void StartPeriodicProcess();
    bool finished() const { return finished_; }

protected:
    void OnFirstActive() override;

private:
    platform::Routine PeriodicProcess();
    bool finished_ = false;
};

}  // namespace game
