// Float-to-integer conversion of the layout and view code: truncation toward zero, with
// values beyond the int range held at its ends (and NaN as 0) instead of undefined.
#pragma once

#include <climits>

namespace quillo {

inline int TruncateToInt(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace quillo
