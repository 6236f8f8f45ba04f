// The integer arithmetic that several of the rasterizer's files share: 128-bit integers, which hold
// the products of 64-bit coordinates, a division rounding down and the integer square root. Inline, as
// the rows' loops use them.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace modlab::gdi::raster {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Division rounding toward minus infinity; the divisor is positive.
inline std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The largest r with r * r <= value.
inline std::uint64_t isqrt(UInt128 value) {
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    const double estimate = std::sqrt(static_cast<double>(value));
    std::uint64_t root = estimate >= 18446744073709551615.0 ? largest : static_cast<std::uint64_t>(estimate);
    // Newton steps from above, then the last unit up: the estimate is off by a relative 2^-52 at most.
    while (UInt128{root} * root > value) {
        root = static_cast<std::uint64_t>((UInt128{root} + value / root) / 2);
    }
    while (root < largest && UInt128{root + 1} * (root + 1) <= value) {
        ++root;
    }
    return root;
}

}  // namespace modlab::gdi::raster
