// Doubles from outside meeting integer types: the edges of each type's range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/checked.h"

namespace {

// Checks two ways of turning a double into an integer at the edges of the range, where a plain C++
// cast would be undefined behaviour. checked_integer gives a value for a whole number that fits
// and nothing for a fraction, NaN, an infinity or a number out of range. saturated gives a number
// in each case here, cutting the fraction and stopping at the nearer end.
TEST(CheckedInteger, TakesWholeNumbersInRangeOnly) {
    const double nan = std::nan(""), inf = INFINITY;
    EXPECT_EQ(rt::checked_integer<int>(2147483647.0), 2147483647);
    EXPECT_EQ(rt::checked_integer<int>(-2147483648.0), std::numeric_limits<int>::min());
    EXPECT_EQ(rt::checked_integer<long long>(-9223372036854775808.0),
              std::numeric_limits<long long>::min());
    EXPECT_EQ(rt::checked_integer<unsigned>(0.0), 0u);
    EXPECT_EQ(rt::checked_integer<long>(-0.0), 0);
    for (double bad : {2147483648.0, -2147483649.0, 1.5, -0.5, 1e300, nan, inf, -inf})
        EXPECT_FALSE(rt::checked_integer<int>(bad)) << bad;
    // 2^63 is the first double past the largest 64-bit integer.
    EXPECT_FALSE(rt::checked_integer<long long>(9223372036854775808.0));
    EXPECT_FALSE(rt::checked_integer<unsigned>(-1.0));
    EXPECT_FALSE(rt::checked_integer<std::uint64_t>(18446744073709551616.0));
}

TEST(Saturated, HoldsPositionsWithinTheType) {
    EXPECT_EQ(rt::saturated<std::int32_t>(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(rt::saturated<std::int32_t>(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(rt::saturated<std::int32_t>(2147483647.5), 2147483647);
    EXPECT_EQ(rt::saturated<std::int32_t>(12.7), 12);
    // The cut goes towards zero; rounding down would give -13.
    EXPECT_EQ(rt::saturated<std::int32_t>(-12.7), -12);
}

}  // namespace
