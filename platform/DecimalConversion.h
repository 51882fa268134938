#pragma once
// Exact conversions between the extended format and decimal digits, with integers alone: the
// C library's long double conversions exist only where long double is that format. Both
// round as those do, to nearest with ties to even, from the exact value.
#include <cstdint>
#include <string_view>

#include "platform/Extended.h"

namespace platform {

inline constexpr int LeadingDigitCount = 18;

// significand × 2^power ≈ 0.Digits × 10^Exponent, Digits of exactly LeadingDigitCount digits.
struct TLeadingDigits {
    std::uint64_t Digits;
    int Exponent;
};

// The leading significant digits of significand × 2^power (significand not 0), rounded.
TLeadingDigits LeadingDigits(std::uint64_t significand, int power);

// The extended value nearest to ±digits × 10^exponent, digits a run of decimal digits.
// Beyond the extended range it is infinite with Overflow; below the normal range, when the
// rounding loses something, Underflow is set, as the C library reports it.
struct TNearestExtended {
    TExtended Value;
    bool Overflow = false;
    bool Underflow = false;
};
TNearestExtended NearestExtended(bool negative, std::string_view digits, std::int64_t exponent);

}  // namespace platform
