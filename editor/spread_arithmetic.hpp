// The integer arithmetic of the spread ramp: exact, rounded toward minus infinity.
#pragma once

namespace editor {

// numerator / denominator rounded down (toward minus infinity); denominator > 0.
constexpr int floor_divide(int numerator, int denominator) {
    const int quotient = numerator / denominator;
    const bool inexact = quotient * denominator != numerator;
    return (inexact && numerator < 0) ? quotient - 1 : quotient;
}

// The level of step k of n on the ramp from `start` to `end`.
constexpr int spread_level(int start, int end, int k, int n) {
    return start + floor_divide((end - start) * k, n);
}

}  // namespace editor
