#pragma once
// Numbers from outside (scripts, command lines) meet integer types only
// through here: a double outside the type's range is undefined behaviour to cast.
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace rt {

// The whole number d as a T, or nothing when d is no whole number or does not fit.
template <class T>
std::optional<T> checked_integer(double d) {
    static_assert(std::is_integral_v<T>);
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    // Powers of two, exact in a double: [-2^digits, 2^digits) for signed T, [0, 2^digits) else.
    const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double bottom = std::is_signed_v<T> ? -top : 0.0;
    if (d < bottom || d >= top) return std::nullopt;
    return static_cast<T>(d);
}

// A finite d toward zero, held within T's range: for positions, where far
// outside is as good as just outside.
template <class T>
T saturated(double d) {
    static_assert(std::is_integral_v<T>);
    const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (!(d > (std::is_signed_v<T> ? -top : 0.0))) return std::numeric_limits<T>::min();
    if (d >= top) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

}  // namespace rt
