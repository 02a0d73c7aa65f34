/*
 * Turns linear progress into eased progress, and converts ease names to enum values and back.
 * Evaluate settles the ends and NaN first, then hands the rest to one small formula per curve, so
 * the functions it calls get t strictly between 0 and 1 and do not check it. The name functions
 * share one table whose order must match the enum, because an Ease is cast straight to an index.
 */
#include "platform/tween/Easing.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Overshoot of the Back curves: 1.70158 gives the usual 10% overshoot.
constexpr float kBack = 1.70158f;
// Each half of an in-out curve has half the height, which would leave an overshoot of about 5%;
// the factor raises the constant to about 2.595 and brings it back to about 10% of the whole move.
constexpr float kBackInOut = kBack * 1.525f;
// Elastic wave: one full cycle per 0.3 of t in the in/out curves, per 0.225 of t in in-out.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Pow(float base, int exponent) {
    float r = 1.0f;
    for (int i = 0; i < exponent; ++i)
        r *= base;
    return r;
}

// Power curves (quad = 2 ... quint = 5).
float InPower(float t, int n) {
    return Pow(t, n);
}
float OutPower(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// Two half-size power curves joined at t = 0.5, where the factor 2^(n-1) makes both give 0.5. With
// n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

float InSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}

// The expo curves never reach their ends on their own (2^-10 away), so Evaluate pins them.
float InExpo(float t) {
    return std::exp2(10.0f * t - 10.0f);
}
float OutExpo(float t) {
    return 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t) {
    return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

// A quarter circle. A t above 1 would put a negative number under the root and give NaN; the
// clamping in Evaluate rules that out.
float InCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float OutCirc(float t) {
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}
float InOutCirc(float t) {
    const float u = 2.0f * t;
    const float v = -2.0f * t + 2.0f;
    return t < 0.5f ? (1.0f - std::sqrt(1.0f - u * u)) / 2.0f : (std::sqrt(1.0f - v * v) + 1.0f) / 2.0f;
}

// Falls to about -0.1 near t = 0.42 before it climbs, so callers must accept values outside [0,
// 1].
float InBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    const float c = kBackInOut;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((c + 1.0f) * u - c) / 2.0f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
}

float InElastic(float t) {
    // The 10.75 sets the phase so that the sine is -1 at t = 1: (10 - 10.75) * 2pi/3 = -pi/2,
    // which the leading minus turns into 1.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
}
float OutElastic(float t) {
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
}
float InOutElastic(float t) {
    // Shared by both halves: at t = 0.5 the angle is -1.125 * 2pi/4.5 = -pi/2, so each half gives
    // 0.5 and the curve does not jump there.
    const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * wave) / 2.0f
                    : std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

// Four parabolic hops of shrinking height, the last landing at 1.
float OutBounce(float t) {
    // 7.5625 is 2.75 squared, so the first parabola reaches 1 at t = 1 / 2.75. Each later hop is
    // the same parabola shifted and lifted, and its dip below 1 is a quarter of the one before:
    // 0.25, 0.0625, 0.015625.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        const float u = t - 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return n * u * u + 0.9375f;
    }
    const float u = t - 2.625f / d;
    return n * u * u + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

// clang-format off
constexpr const char* kNames[] = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// clang-format on
static_assert(std::size(kNames) == kEaseCount, "every Ease needs a name, in enum order");

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned here so every curve hits 0 and 1 exactly; NaN (a 0/0 progress from a
    // zero-length tween) counts as finished rather than spreading into positions.
    if (std::isnan(t) || t >= 1.0f)
        return 1.0f;
    if (t <= 0.0f)
        return 0.0f;

    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return OutSine(t);
        case Ease::InOutSine:
            return InOutSine(t);
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    return t;  // a value outside the enum behaves like Linear, matching EaseName
}

// The text is a literal, so the pointer stays valid for the whole run and must not be freed.
const char* EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    return index >= 0 && index < kEaseCount ? kNames[index] : kNames[0];
}

// Matches the whole name, case included, and leaves out untouched on failure, so a caller can
// preset a default. "OutBack" is found at index 23, its enum value.
bool ParseEase(const char* name, Ease& out) {
    if (name == nullptr)
        return false;
    for (int i = 0; i < kEaseCount; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

// The unnamed parameter only picks the overload by type; its value is not read. The table is built
// once, on the first call, and lives until exit, so the span stays valid.
std::span<const std::pair<std::string_view, Ease>> EnumNames(Ease) {
    static const std::array<std::pair<std::string_view, Ease>, kEaseCount> kNames = [] {
        std::array<std::pair<std::string_view, Ease>, kEaseCount> names{};
        for (int i = 0; i < kEaseCount; ++i)
            names[i] = {EaseName(static_cast<Ease>(i)), static_cast<Ease>(i)};
        return names;
    }();
    return kNames;
}

}  // namespace platform
