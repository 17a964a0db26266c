// Numeric conversions the runtime's users share.
#pragma once

#include <limits>

// Truncates toward zero, defined for every input: NaN gives 0 and values
// beyond the int range give the nearest int. Takes a double, so a float
// converts exactly and is judged by its own value.
constexpr int TruncToInt(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483648.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
