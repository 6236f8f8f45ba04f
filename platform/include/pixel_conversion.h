// Real-to-pixel conversion shared by the programs on every platform: truncation toward zero, as a C
// cast does, but saturating at the int range and mapping NaN to 0, so that no input is undefined.
#pragma once

#include <climits>
#include <cmath>

inline int truncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT_MAX;
    }
    if (value <= -2147483648.0) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
