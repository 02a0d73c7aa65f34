/*
 * Stores animation parameters in a vector searched by name. Setters go through Find, which adds a
 * missing parameter, while getters use FindConst, which leaves the list alone. Floats and triggers
 * share one entry per name.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void Animator::Describe(TypeBuilder<Animator>& /*type*/) {}

// The reference points into the vector, so a later Find that adds a parameter can invalidate it.
Animator::Parameter& Animator::Find(std::string_view name) {
    auto found = std::find_if(parameters_.begin(), parameters_.end(),
                              [name](const Parameter& parameter) { return parameter.name == name; });
    if (found != parameters_.end())
        return *found;
    parameters_.push_back(Parameter{std::string(name)});
    return parameters_.back();
}

const Animator::Parameter* Animator::FindConst(std::string_view name) const {
    auto found = std::find_if(parameters_.begin(), parameters_.end(),
                              [name](const Parameter& parameter) { return parameter.name == name; });
    return found == parameters_.end() ? nullptr : &*found;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter = FindConst(name);
    return parameter ? parameter->value : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    Parameter& parameter = Find(name);
    parameter.value = value;
    // A direct set drops the spring's speed, so a later damped call starts from rest.
    parameter.velocity = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (dampTime <= 0.0f) {
        SetFloat(name, value);
        return;
    }
    Parameter& parameter = Find(name);
    // The velocity stays in the parameter between calls, which lets the motion continue smoothly
    // from step to step.
    parameter.value = math::SmoothDamp(parameter.value, value, parameter.velocity, dampTime, deltaTime);
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& parameter = Find(name);
    parameter.trigger = true;
    parameter.triggerTime = time().Now();
}

void Animator::ResetTrigger(std::string_view name) {
    // Only the flag is cleared; triggerTime stays, so SecondsSinceTrigger keeps counting.
    Find(name).trigger = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* parameter = FindConst(name);
    return parameter && parameter->trigger;
}

float Animator::SecondsSinceTrigger(std::string_view name) const {
    const Parameter* parameter = FindConst(name);
    // A trigger set at 12.0 and read at 12.5 gives 0.5; the initial -1.0 marks one never set.
    if (!parameter || parameter->triggerTime < 0.0)
        return -1.0f;
    return static_cast<float>(time().Now() - parameter->triggerTime);
}

}  // namespace platform
