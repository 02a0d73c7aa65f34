#pragma once
// Remapping a number from one range onto another.

namespace game::MathUtil {

// Maps value from [minValue, maxValue] onto [minNewValue, maxNewValue] without clamping, so a
// value outside the first range lands outside the second. minValue and maxValue must differ.
float Normalize(float value, float minValue, float maxValue, float minNewValue, float maxNewValue);

// Normalize, then clamped to [clampMin, clampMax]; a NaN result is passed through unchanged.
float NormalizeAndClamp(float value, float minValue, float maxValue, float minNewValue, float maxNewValue,
                        float clampMin, float clampMax);

}  // namespace game::MathUtil
