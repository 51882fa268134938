#pragma once
// The x87 unit's 80-bit extended format, computed with integers so that every processor gives
// the same bits: a 64-bit significand with an explicit integer bit, a 15-bit exponent,
// denormals with gradual underflow, signed zeros and infinities. Every operation rounds as the
// unit does at 64-bit precision: to nearest, ties to even.
//
// Faults are not read from hardware: each operation adds its own to the sticky ExtendedFaults.
// An invalid operation on numbers gives the unit's "real indefinite", the negative quiet NaN
// with significand 0xC000000000000000. A NaN operand passes on quietly; a signalling one is an
// invalid operation and comes out quiet; of two NaNs the quiet one wins, else the one with the
// larger significand, else the positive one. An encoding the unit refuses (unnormal,
// pseudo-infinity, pseudo-NaN) as an operand is an invalid operation that gives the real
// indefinite; a pseudo-denormal counts as the denormal it stands for. Underflow, denormal
// operands and inexact results are not reported.
#include <compare>
#include <concepts>
#include <cstdint>

namespace platform {

// The faults, with the bit values of FloatFault (FloatFaults.h), so that one mask serves both.
inline constexpr unsigned ExtendedInvalid = 0x01;
inline constexpr unsigned ExtendedDivByZero = 0x04;
inline constexpr unsigned ExtendedOverflow = 0x08;

// Sticky: operations only add to them; whoever reads them clears them.
inline constinit thread_local unsigned ExtendedFaults = 0;

class TExtended {
public:
    constexpr TExtended() noexcept = default;  // +0
    // Exact; a signalling NaN is an invalid operation and comes out quiet, as the unit loads it.
    TExtended(double value) noexcept;
    // An integer would pass through double and lose the bits beyond 53: FromInt64 keeps them.
    template <std::integral Integer>
    TExtended(Integer) = delete;

    // The fields as the unit stores them: sign and biased exponent, then the significand.
    static constexpr TExtended FromBits(std::uint16_t signExponent,
                                        std::uint64_t significand) noexcept
    {
        TExtended x;
        x.FSignExponent = signExponent;
        x.FSignificand = significand;
        return x;
    }
    static TExtended FromInt64(std::int64_t value) noexcept;  // exact

    constexpr std::uint16_t SignExponent() const noexcept { return FSignExponent; }
    constexpr std::uint64_t Significand() const noexcept { return FSignificand; }

    // The nearest double, ties to even: beyond the double range ±∞ with overflow, below it a
    // denormal or zero without a fault. A NaN keeps the top of its significand.
    double ToDouble() const noexcept;
    // The nearest integer, ties to even; a NaN, an infinity or a value outside the range is an
    // invalid operation and gives INT64_MIN.
    std::int64_t ToInt64() const noexcept;

    TExtended& operator+=(TExtended other) noexcept;
    TExtended& operator-=(TExtended other) noexcept;
    TExtended& operator*=(TExtended other) noexcept;
    TExtended& operator/=(TExtended other) noexcept;

private:
    std::uint64_t FSignificand = 0;
    std::uint16_t FSignExponent = 0;
};

TExtended operator+(TExtended a, TExtended b) noexcept;
TExtended operator-(TExtended a, TExtended b) noexcept;
TExtended operator*(TExtended a, TExtended b) noexcept;
// x ÷ 0 for a finite x other than 0 is ±∞ with division by zero; 0 ÷ 0 and ∞ ÷ ∞ are invalid.
TExtended operator/(TExtended a, TExtended b) noexcept;
// Invalid operation below zero; √−0 is −0.
TExtended SquareRoot(TExtended x) noexcept;
// The nearest integer, ties to even, as an extended value that keeps the sign of x.
TExtended RoundToIntegral(TExtended x) noexcept;
// x × 2^n for n cut toward zero to an integer; 0 × 2^∞ and ∞ × 2^−∞ are invalid operations.
TExtended Scale(TExtended x, TExtended n) noexcept;

// Ordered comparisons: a NaN operand is an invalid operation, and the operands are unordered
// (every comparison is false). −0 equals +0.
std::partial_ordering operator<=>(TExtended a, TExtended b) noexcept;
bool operator==(TExtended a, TExtended b) noexcept;

// Sign changes never fault, not even on a NaN.
constexpr TExtended operator-(TExtended x) noexcept
{
    return TExtended::FromBits(x.SignExponent() ^ 0x8000u, x.Significand());
}

constexpr TExtended Abs(TExtended x) noexcept
{
    return TExtended::FromBits(x.SignExponent() & 0x7FFFu, x.Significand());
}

constexpr bool SignBit(TExtended x) noexcept { return (x.SignExponent() & 0x8000u) != 0; }

constexpr bool IsInfinite(TExtended x) noexcept
{
    return (x.SignExponent() & 0x7FFFu) == 0x7FFFu && x.Significand() == 0x8000000000000000u;
}

// Anything else with the largest exponent is no number, whatever its integer bit says.
constexpr bool IsNaN(TExtended x) noexcept
{
    return (x.SignExponent() & 0x7FFFu) == 0x7FFFu && x.Significand() != 0x8000000000000000u;
}

inline TExtended& TExtended::operator+=(TExtended other) noexcept { return *this = *this + other; }
inline TExtended& TExtended::operator-=(TExtended other) noexcept { return *this = *this - other; }
inline TExtended& TExtended::operator*=(TExtended other) noexcept { return *this = *this * other; }
inline TExtended& TExtended::operator/=(TExtended other) noexcept { return *this = *this / other; }

}  // namespace platform
