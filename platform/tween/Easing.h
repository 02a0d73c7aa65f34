#pragma once
// Easing curves for tweens: each maps progress t in [0, 1] to an eased value with
// f(0) = 0 and f(1) = 1 (Back and Elastic overshoot in between).

#include <span>
#include <string_view>
#include <utility>

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Evaluates the curve at t (t is clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// Name as written in content ("OutBack"); nullptr-free: unknown values give "Linear".
const char* EaseName(Ease ease);
// Parses a content name; returns false when the name is unknown.
bool ParseEase(const char* name, Ease& out);
// Every curve with its content name, so a designer field can hold an Ease by name ("OutBack").
std::span<const std::pair<std::string_view, Ease>> EnumNames(Ease);

}  // namespace platform
