// TruncToInt: truncation toward zero with NaN as 0 and saturation at the
// ends of the int range, for doubles and for floats, around the edges where
// a float or a double first leaves the range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include "runtime/numeric.h"

namespace {

struct Case {
    double in;
    int out;
};

std::string Show(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

TEST(TruncToInt, EdgesOfTheIntRangeNaNAndInfinities) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {nan, 0},
        {-nan, 0},
        {static_cast<double>(std::numeric_limits<float>::quiet_NaN()), 0},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {static_cast<double>(std::numeric_limits<float>::infinity()), INT_MAX},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        // Around 2^31: the largest float below it fits, the double just
        // below it truncates to INT_MAX, 2^31 and above saturate.
        {2147483520.0f, 2147483520},
        {2147483647.0, INT_MAX},
        {2147483647.5, INT_MAX},
        {std::nextafter(2147483648.0, 0.0), INT_MAX},
        {2147483648.0, INT_MAX},
        {2147483648.0f, INT_MAX},
        {2147483904.0f, INT_MAX},  // the float after 2^31
        {2147483649.0, INT_MAX},
        // Around -2^31: -2^31 itself is INT_MIN, below it saturates.
        {-2147483520.0f, -2147483520},
        {-2147483647.0, -2147483647},
        {-2147483647.5, -2147483647},
        {-2147483648.0, INT_MIN},
        {-2147483648.0f, INT_MIN},
        {std::nextafter(-2147483648.0, 0.0), -2147483647},
        {-2147483648.5, INT_MIN},
        {-2147483649.0, INT_MIN},
        {-2147483904.0f, INT_MIN},  // the float before -2^31
        // Toward zero, not down.
        {0.99, 0},
        {-0.99, 0},
        {0.99f, 0},
        {-0.99f, 0},
        {-0.0, 0},
        {std::numeric_limits<double>::denorm_min(), 0},
        {1.0, 1},
        {1.5, 1},
        {-1.5, -1},
        {-1.0, -1},
        {16777217.0, 16777217},  // exact as a double, not as a float
        {16777217.0f, 16777216},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TruncToInt(c.in), c.out) << Show(c.in);
    }
}

}  // namespace
