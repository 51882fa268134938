#pragma once
// MPFR as the reference of the elementary functions: each exact result bracketed by MPFR's
// roundings down and up at a precision that doubles until both ends round to the same
// extended value, which is then the correctly rounded result, denormals and overflow included.
#include "platform/Extended.h"

#include <cstdint>  // before mpfr.h, which declares its intmax_t functions only then
#include <mpfr.h>

#include <algorithm>
#include <functional>

namespace platform::reference {

constexpr int Bias = 16383;
constexpr long LastDenormalPlace = 2 - Bias - 64;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// An mpfr_t that frees itself.
class TMpfr {
public:
    explicit TMpfr(mpfr_prec_t precision) { mpfr_init2(FValue, precision); }
    ~TMpfr() { mpfr_clear(FValue); }
    TMpfr(const TMpfr&) = delete;
    TMpfr& operator=(const TMpfr&) = delete;
    mpfr_ptr get() { return FValue; }
    operator mpfr_ptr() { return FValue; }

private:
    mpfr_t FValue;
};

// A finite extended value, exactly.
inline void Set(mpfr_ptr out, TExtended x)
{
    const int exponent = x.SignExponent() & 0x7FFF;
    mpfr_set_uj(out, x.Significand(), MPFR_RNDN);
    mpfr_mul_2si(out, out, std::max(exponent, 1) - Bias - 63, MPFR_RNDN);
    if (SignBit(x))
        mpfr_neg(out, out, MPFR_RNDN);
}

// The nearest extended value, ties to even; ±∞ beyond the range. Below the normal range the
// value is rounded at the denormals' last place itself, as mpfr_subnormalize would, without
// changing MPFR's exponent range.
inline TExtended Nearest(mpfr_srcptr v)
{
    const std::uint16_t sign = mpfr_signbit(v) ? 0x8000 : 0;
    if (mpfr_zero_p(v))
        return TExtended::FromBits(sign, 0);
    const long leading = mpfr_get_exp(v) - 1;
    if (leading > Bias)
        return TExtended::FromBits(sign | 0x7FFF, IntegerBit);
    long last = std::max(leading - 63, LastDenormalPlace);
    TMpfr units(mpfr_get_prec(v) + 80);
    mpfr_abs(units, v, MPFR_RNDN);
    mpfr_mul_2si(units, units, -last, MPFR_RNDN);
    mpfr_rint(units, units, MPFR_RNDN);
    if (mpfr_zero_p(units))
        return TExtended::FromBits(sign, 0);
    if (mpfr_cmp_ui_2exp(units, 1, 64) == 0) {
        mpfr_div_2ui(units, units, 1, MPFR_RNDN);
        ++last;
    }
    const std::uint64_t significand = mpfr_get_uj(units, MPFR_RNDN);
    const long exponent = (significand & IntegerBit) != 0 ? last + 63 + Bias : 0;
    if (exponent >= 0x7FFF)
        return TExtended::FromBits(sign | 0x7FFF, IntegerBit);
    return TExtended::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
}

// `compute(out, rounding)` sets `out`, at its precision, to the exact result rounded as asked.
using TComputation = std::function<void(mpfr_ptr, mpfr_rnd_t)>;

inline TExtended CorrectlyRounded(const TComputation& compute)
{
    for (mpfr_prec_t precision = 128;; precision *= 2) {
        TMpfr low(precision);
        TMpfr high(precision);
        compute(low, MPFR_RNDD);
        compute(high, MPFR_RNDU);
        const TExtended a = Nearest(low);
        const TExtended b = Nearest(high);
        if (a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand())
            return a;
    }
}

// The function of one argument, for a finite argument.
inline TExtended OfOne(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), TExtended x)
{
    TMpfr argument(64);
    Set(argument, x);
    return CorrectlyRounded(
        [&](mpfr_ptr out, mpfr_rnd_t rounding) { function(out, argument, rounding); });
}

inline TExtended ArcTangent2(TExtended y, TExtended x)
{
    TMpfr a(64);
    TMpfr b(64);
    Set(a, y);
    Set(b, x);
    return CorrectlyRounded(
        [&](mpfr_ptr out, mpfr_rnd_t rounding) { mpfr_atan2(out, a, b, rounding); });
}

// y × log2(x) for finite y and x > 0: the logarithm bracketed, the product rounded outward.
inline TExtended YLog2X(TExtended y, TExtended x)
{
    TMpfr a(64);
    TMpfr b(64);
    Set(a, y);
    Set(b, x);
    return CorrectlyRounded([&](mpfr_ptr out, mpfr_rnd_t rounding) {
        const bool down = rounding == MPFR_RNDD;
        const bool negative = mpfr_sgn(a.get()) < 0;
        TMpfr logarithm(mpfr_get_prec(out) + 64);
        mpfr_log2(logarithm, b, down != negative ? MPFR_RNDD : MPFR_RNDU);
        mpfr_mul(out, logarithm, a, rounding);
    });
}

}  // namespace platform::reference
