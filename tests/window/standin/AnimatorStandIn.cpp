// TEMPORARY stand-in for the Animator so the renderer's character poses can run before the real
// implementation is in platform/animation. platform/CMakeLists.txt links it only while
// platform/animation has no sources; delete it once it has.

#include "platform/animation/Animator.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void Animator::Describe(TypeBuilder<Animator>&) {}

// Adds the parameter on first use, so setters need no registration. Use the returned reference
// before the next Find, which may append to parameters_.
Animator::Parameter& Animator::Find(std::string_view name) {
    for (Parameter& parameter : parameters_) {
        if (parameter.name == name)
            return parameter;
    }
    parameters_.push_back(Parameter{std::string(name)});
    return parameters_.back();
}

// Lookup for the getters: an unknown name gives null and is not added.
const Animator::Parameter* Animator::FindConst(std::string_view name) const {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name)
            return &parameter;
    }
    return nullptr;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter = FindConst(name);
    return parameter ? parameter->value : 0.0f;
}

// Jumps to the value and clears the velocity, so that a later damped call starts from rest.
void Animator::SetFloat(std::string_view name, float value) {
    Parameter& parameter = Find(name);
    parameter.value = value;
    parameter.velocity = 0.0f;
}

// Here value is the target. The parameter keeps its smoothed value and velocity between calls, so
// the caller repeats this each frame to get there.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Parameter& parameter = Find(name);
    parameter.value = math::SmoothDamp(parameter.value, value, parameter.velocity, dampTime, deltaTime);
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& parameter = Find(name);
    parameter.trigger = true;
    parameter.triggerTime = static_cast<float>(time().Now());
}

// Leaves triggerTime alone, so SecondsSinceTrigger goes on counting from the last SetTrigger.
void Animator::ResetTrigger(std::string_view name) {
    Find(name).trigger = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* parameter = FindConst(name);
    return parameter && parameter->trigger;
}

// Gives -1 for an unknown name or a negative triggerTime. Set at 2.0 s and asked at 3.5 s, it
// gives 1.5.
float Animator::SecondsSinceTrigger(std::string_view name) const {
    const Parameter* parameter = FindConst(name);
    if (!parameter || parameter->triggerTime < 0.0f)
        return -1.0f;
    return static_cast<float>(time().Now()) - parameter->triggerTime;
}

}  // namespace platform
