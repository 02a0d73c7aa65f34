#pragma once
// Named animation parameters: floats (set directly or with a damping time) and triggers. The
// renderer reads them to pose a character (a walk bob from "speed", a gesture from "give").

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

class Animator final : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    static void Describe(TypeBuilder<Animator>& type);

    float GetFloat(std::string_view name) const;  // 0 for a parameter never set
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards value as a critically damped spring with the damping time
    // (seconds) over deltaTime: repeated calls reach it smoothly.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Seconds since the trigger was last set (a pose plays a gesture for a while); negative if never.
    float SecondsSinceTrigger(std::string_view name) const;

private:
    struct Parameter {
        std::string name;
        float value = 0.0f;
        float velocity = 0.0f;  // damping state
        bool trigger = false;
        double triggerTime = -1.0;  // scaled game time when last set; negative if never
    };
    Parameter& Find(std::string_view name);
    const Parameter* FindConst(std::string_view name) const;
    std::vector<Parameter> parameters_;
};

}  // namespace platform
