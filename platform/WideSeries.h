#pragma once
// The slow path's functions as power series on wide numbers, each on the range its caller
// reduces to, and the constants they need. A sum stops at the first term below its last place;
// a series of a few hundred terms, each off by a few units in the last place, stays far within
// the SlowSlack bits that the rounding allows.
#include "WideFloat.h"

#include <cstdint>

namespace platform::wide {

template <int Words>
bool Negligible(const TWideFloat<Words>& term, const TWideFloat<Words>& sum)
{
    return term.IsZero() || term.Magnitude() < sum.Magnitude() - TWideFloat<Words>::Bits - 2;
}

// Σ s^(2k+1) / (2k+1) with the signs alternating (the arctangent) or not (the area tangent),
// for |s| ≤ 1/3.
template <int Words>
TWideFloat<Words> OddPowerSeries(const TWideFloat<Words>& s, bool alternating)
{
    const TWideFloat<Words> square = s * s;
    TWideFloat<Words> power = s;
    TWideFloat<Words> sum = s;
    for (std::uint64_t k = 1;; ++k) {
        power = power * square;
        const TWideFloat<Words> term = power / (2 * k + 1);
        if (Negligible(term, sum))
            return sum;
        sum = alternating && k % 2 != 0 ? sum - term : sum + term;
    }
}

// The same series for s = 1/n, with divisions by small numbers only.
template <int Words>
TWideFloat<Words> OddPowerSeriesOfInverse(std::uint64_t n, bool alternating)
{
    TWideFloat<Words> power = FromInteger<Words>(1) / n;
    TWideFloat<Words> sum = power;
    for (std::uint64_t k = 1;; ++k) {
        power = power / (n * n);
        const TWideFloat<Words> term = power / (2 * k + 1);
        if (Negligible(term, sum))
            return sum;
        sum = alternating && k % 2 != 0 ? sum - term : sum + term;
    }
}

// π = 16 atan(1/5) − 4 atan(1/239)
template <int Words>
TWideFloat<Words> Pi()
{
    return Scaled(OddPowerSeriesOfInverse<Words>(5, true), 4) -
           Scaled(OddPowerSeriesOfInverse<Words>(239, true), 2);
}

// ln 2 = 2 atanh(1/3)
template <int Words>
TWideFloat<Words> Ln2()
{
    return Scaled(OddPowerSeriesOfInverse<Words>(3, false), 1);
}

// e^z for |z| ≤ 1/2.
template <int Words>
TWideFloat<Words> Exp(const TWideFloat<Words>& z)
{
    TWideFloat<Words> term = FromInteger<Words>(1);
    TWideFloat<Words> sum = term;
    for (std::uint64_t k = 1;; ++k) {
        term = term * z / k;
        if (Negligible(term, sum))
            return sum;
        sum = sum + term;
    }
}

// ln m = 2 atanh((m − 1) / (m + 1)) for m between 1/√2 and √2.
template <int Words>
TWideFloat<Words> Log(const TWideFloat<Words>& m)
{
    const TWideFloat<Words> one = FromInteger<Words>(1);
    return Scaled(OddPowerSeries((m - one) / (m + one), false), 1);
}

// atan z for 0 ≤ z ≤ 1: beyond 1/4 as atan(1/2) + atan((z − 1/2) / (1 + z/2)), whose
// argument lies between −2/9 and 1/3.
template <int Words>
TWideFloat<Words> ArcTangent(const TWideFloat<Words>& z)
{
    if (z.IsZero() || z.Magnitude() < -2)
        return OddPowerSeries(z, true);
    const TWideFloat<Words> half = Scaled(FromInteger<Words>(1), -1);
    const TWideFloat<Words> offset = (z - half) / (FromInteger<Words>(1) + Scaled(z, -1));
    return OddPowerSeriesOfInverse<Words>(2, true) + OddPowerSeries(offset, true);
}

// Σ (−1)^k r^(2k+first) / (2k+first)! for |r| ≤ 1: the sine (first = 1), the cosine (first = 0).
template <int Words>
TWideFloat<Words> CircularSeries(const TWideFloat<Words>& r, std::uint64_t first)
{
    const TWideFloat<Words> square = r * r;
    TWideFloat<Words> term = first == 1 ? r : FromInteger<Words>(1);
    TWideFloat<Words> sum = term;
    for (std::uint64_t n = first + 2;; n += 2) {
        term = -(term * square / ((n - 1) * n));
        if (Negligible(term, sum))
            return sum;
        sum = sum + term;
    }
}

template <int Words>
TWideFloat<Words> Sine(const TWideFloat<Words>& r)
{
    return r.IsZero() ? r : CircularSeries(r, 1);
}

template <int Words>
TWideFloat<Words> Cosine(const TWideFloat<Words>& r)
{
    return CircularSeries(r, 0);
}

}  // namespace platform::wide
