// Numeric conversions and constants the runtime's users share.
#pragma once

#include <limits>

// ---------------------------------------------------------------------------
// Angles
// ---------------------------------------------------------------------------

// pi, and pi rounded once to float.
constexpr double kPi = 3.14159265358979323846;
constexpr float kPiF = static_cast<float>(kPi);

// Radians per degree, pi / 180 rounded once to float (0.017453292f).
constexpr float kRadiansPerDegreeF = static_cast<float>(kPi / 180.0);

// degrees * pi / 180 in float arithmetic, multiplied first. This rounds twice
// and so differs in the last bit, for many angles, from
// degrees * kRadiansPerDegreeF: callers keep the form their results were
// made with.
constexpr float DegreesToRadians(float degrees) {
    return degrees * kPiF / 180.0f;
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

// Truncates toward zero, defined for every input: NaN gives 0 and values
// beyond the int range give the nearest int. Takes a double, so a float
// converts exactly and is judged by its own value.
constexpr int TruncToInt(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483648.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
