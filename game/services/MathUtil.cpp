/*
 * Maps numbers linearly between ranges, with an optional clamp applied to the mapped result rather
 * than to the input.
 */
#include "game/services/MathUtil.h"

namespace game::MathUtil {

float Normalize(float value, float minValue, float maxValue, float minNewValue, float maxNewValue) {
    // Mapping 15 from [10, 20] onto [0, 1] gives 0 + 5 / 10 * 1 = 0.5.
    return minNewValue + (value - minValue) / (maxValue - minValue) * (maxNewValue - minNewValue);
}

float NormalizeAndClamp(float value, float minValue, float maxValue, float minNewValue, float maxNewValue,
                        float clampMin, float clampMax) {
    const float mapped = Normalize(value, minValue, maxValue, minNewValue, maxNewValue);
    if (mapped < clampMin)
        return clampMin;
    if (mapped > clampMax)
        return clampMax;
    return mapped;
}

}  // namespace game::MathUtil
