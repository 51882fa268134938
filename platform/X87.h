#pragma once
// Single x87 instructions on 80-bit extended values, for x86 processors only. The C library's
// long double functions (sinl, powl, ...) cost ten to forty times more than these. Every
// instruction that can raise a fault flag is volatile, so that the compiler neither drops nor
// moves it: the flag arises exactly where the formula meets the fault. Rounding is the unit's
// default, to nearest.
#include <bit>
#include <cstdint>
#include <limits>

#include "platform/Extended.h"

namespace platform::x87unit {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

// The same bits as TExtended, whose fields lie as the unit stores them: the significand, then
// sign and biased exponent.
constexpr long double FromExtended(TExtended x) noexcept { return std::bit_cast<long double>(x); }
constexpr TExtended ToExtended(long double x) noexcept { return std::bit_cast<TExtended>(x); }

static_assert(ToExtended(-1.5L).SignExponent() == 0xBFFF &&
              ToExtended(-1.5L).Significand() == 0xC000000000000000);

// Integers

// Nearest integer, ties to even, still as an extended value.
inline long double RoundToIntegral(long double x) noexcept
{
    long double result;
    __asm__("frndint" : "=t"(result) : "0"(x));
    return result;
}

// Nearest signed 64-bit integer, ties to even. Not-a-number or a value outside the range
// raises invalid operation and gives the integer indefinite, INT64_MIN.
inline std::int64_t RoundToInt64(long double x) noexcept
{
    std::int64_t result;
    __asm__ __volatile__("fistpll %0" : "=m"(result) : "t"(x) : "st");
    return result;
}

// Ordered comparisons: a not-a-number operand raises invalid operation (and the result is false).
// The flag is read with setcc: as a flag output g++ 12 may turn it into an invalid fcmov.

inline bool IsGreater(long double a, long double b) noexcept
{
    bool result;
    __asm__ __volatile__("fcomip %%st(1), %%st\n\tfstp %%st(0)\n\tseta %0"
                         : "=q"(result)
                         : "t"(a), "u"(b)
                         : "st", "st(1)", "cc");
    return result;
}

inline bool IsGreaterOrEqual(long double a, long double b) noexcept
{
    bool result;
    __asm__ __volatile__("fcomip %%st(1), %%st\n\tfstp %%st(0)\n\tsetae %0"
                         : "=q"(result)
                         : "t"(a), "u"(b)
                         : "st", "st(1)", "cc");
    return result;
}

inline bool IsLess(long double a, long double b) noexcept { return IsGreater(b, a); }
inline bool IsLessOrEqual(long double a, long double b) noexcept { return IsGreaterOrEqual(b, a); }

inline bool IsEqual(long double a, long double b) noexcept
{
    bool equalOrUnordered;
    bool ordered;
    __asm__ __volatile__("fcomip %%st(1), %%st\n\tfstp %%st(0)\n\tsete %0\n\tsetnp %1"
                         : "=q"(equalOrUnordered), "=q"(ordered)
                         : "t"(a), "u"(b)
                         : "st", "st(1)", "cc");
    return equalOrUnordered && ordered;
}

// Square root: invalid operation below zero.
inline long double SquareRoot(long double x) noexcept
{
    long double result;
    __asm__ __volatile__("fsqrt" : "=t"(result) : "0"(x));
    return result;
}

// Faults raised on purpose, where a rule rather than an operation decides: each sets the
// unit's flag and yields what the faulting operation yields.

inline long double InvalidOperation() noexcept
{
    long double result;
    __asm__ __volatile__("fldz\n\tfdiv %%st(0), %%st" : "=t"(result));
    return result;
}

inline long double Overflow() noexcept
{
    long double result;
    __asm__ __volatile__("fmul %%st(0), %%st"
                         : "=t"(result)
                         : "0"(std::numeric_limits<long double>::max()));
    return result;
}

// The unit's sticky fault flags, read and cleared directly: glibc's feclearexcept costs about
// 80 ns, these a few. Invalid operation, division by zero and overflow have the bits of
// ExtendedFaults; underflow, denormal and inexact are left out.

inline constexpr unsigned ReportedFaults = ExtendedInvalid | ExtendedDivByZero | ExtendedOverflow;

inline void ClearFaults() noexcept { __asm__ __volatile__("fnclex"); }

inline unsigned PendingFaults() noexcept
{
    std::uint16_t status;
    __asm__ __volatile__("fnstsw %0" : "=am"(status));
    return status & ReportedFaults;
}

}  // namespace platform::x87unit
