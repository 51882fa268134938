#pragma once
// A binary floating-point number of `Words` 64-bit words, for the slow path of the elementary
// functions, where the fast path cannot decide the rounding. Sign, an integer significand whose
// top bit is set (zero is all words zero) and a power of two with a 64-bit exponent, so that no
// intermediate result overflows or underflows. Every operation drops the bits beyond its
// words: its result lies within one unit in the last place of the exact one, the quotient
// within a few.
#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace platform::wide {

__extension__ using UInt128 = unsigned __int128;

// Helpers on unsigned integers of M words, least significant word first.
template <std::size_t M>
using TWords = std::array<std::uint64_t, M>;

template <std::size_t M>
int TopBit(const TWords<M>& x)  // −1 for zero
{
    for (std::size_t i = M; i-- > 0;)
        if (x[i] != 0)
            return static_cast<int>(64 * i) + 63 - std::countl_zero(x[i]);
    return -1;
}

template <std::size_t M>
void ShiftRight(TWords<M>& x, std::int64_t bits)
{
    const std::int64_t words = std::min<std::int64_t>(bits / 64, M);
    const int rest = static_cast<int>(bits % 64);
    for (std::size_t i = 0; i < M; ++i) {
        const std::size_t from = i + static_cast<std::size_t>(words);
        const std::uint64_t low = from < M ? x[from] : 0;
        const std::uint64_t high = from + 1 < M ? x[from + 1] : 0;
        x[i] = rest == 0 ? low : (low >> rest) | (high << (64 - rest));
    }
}

template <std::size_t M>
void ShiftLeft(TWords<M>& x, std::int64_t bits)
{
    const std::int64_t words = std::min<std::int64_t>(bits / 64, M);
    const int rest = static_cast<int>(bits % 64);
    for (std::size_t i = M; i-- > 0;) {
        const std::int64_t from = static_cast<std::int64_t>(i) - words;
        const std::uint64_t high = from >= 0 ? x[static_cast<std::size_t>(from)] : 0;
        const std::uint64_t low = from >= 1 ? x[static_cast<std::size_t>(from - 1)] : 0;
        x[i] = rest == 0 ? high : (high << rest) | (low >> (64 - rest));
    }
}

template <std::size_t M>
void Add(TWords<M>& x, const TWords<M>& y)  // the caller leaves room for the carry
{
    unsigned carry = 0;
    for (std::size_t i = 0; i < M; ++i) {
        const UInt128 sum = UInt128{x[i]} + y[i] + carry;
        x[i] = static_cast<std::uint64_t>(sum);
        carry = static_cast<unsigned>(sum >> 64);
    }
}

template <std::size_t M>
void Subtract(TWords<M>& x, const TWords<M>& y)  // x ≥ y
{
    unsigned borrow = 0;
    for (std::size_t i = 0; i < M; ++i) {
        const UInt128 difference = UInt128{x[i]} - y[i] - borrow;
        x[i] = static_cast<std::uint64_t>(difference);
        borrow = static_cast<unsigned>(difference >> 64) & 1;
    }
}

template <std::size_t M>
std::strong_ordering Compare(const TWords<M>& x, const TWords<M>& y)
{
    for (std::size_t i = M; i-- > 0;)
        if (x[i] != y[i])
            return x[i] <=> y[i];
    return std::strong_ordering::equal;
}

template <int Words>
struct TWideFloat {
    static constexpr int Bits = 64 * Words;

    TWords<Words> Significand{};
    std::int64_t Exponent = 0;  // the value is Significand × 2^Exponent
    bool Negative = false;

    bool IsZero() const { return Significand[Words - 1] == 0; }
    // The power of two of the leading bit; meaningless for zero.
    std::int64_t Magnitude() const { return Exponent + Bits - 1; }
};

// The number M-word `x` × 2^scale, cut to `Words` words.
template <int Words, std::size_t M>
TWideFloat<Words> Normalized(bool negative, const TWords<M>& x, std::int64_t scale)
{
    constexpr std::size_t Room = std::max<std::size_t>(M, Words);
    TWords<Room> bits{};
    std::copy(x.begin(), x.end(), bits.begin());
    TWideFloat<Words> result;
    const int top = TopBit(bits);
    if (top < 0)
        return result;
    const std::int64_t shift = top - (TWideFloat<Words>::Bits - 1);
    if (shift > 0)
        ShiftRight(bits, shift);
    else
        ShiftLeft(bits, -shift);
    std::copy_n(bits.begin(), Words, result.Significand.begin());
    result.Exponent = scale + shift;
    result.Negative = negative;
    return result;
}

// A wider number cut to fewer words.
template <int Words, int From>
TWideFloat<Words> Narrowed(const TWideFloat<From>& x)
{
    return Normalized<Words>(x.Negative, x.Significand, x.Exponent);
}

template <int Words>
TWideFloat<Words> FromParts(bool negative, std::uint64_t significand, std::int64_t scale)
{
    return Normalized<Words>(negative, TWords<1>{significand}, scale);
}

template <int Words>
TWideFloat<Words> FromInteger(std::int64_t n)
{
    const auto magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n);
    return FromParts<Words>(n < 0, magnitude, 0);
}

// x × 2^n, exact.
template <int Words>
TWideFloat<Words> Scaled(TWideFloat<Words> x, std::int64_t n)
{
    x.Exponent += n;
    return x;
}

template <int Words>
TWideFloat<Words> operator-(TWideFloat<Words> x)
{
    x.Negative = !x.Negative && !x.IsZero();
    return x;
}

template <int Words>
bool MagnitudeLess(const TWideFloat<Words>& a, const TWideFloat<Words>& b)
{
    if (b.IsZero())
        return false;
    if (a.IsZero())
        return true;
    if (a.Exponent != b.Exponent)
        return a.Exponent < b.Exponent;
    return std::is_lt(Compare(a.Significand, b.Significand));
}

// The magnitudes side by side in Words + 2 words, the smaller one moved into place: the word
// below keeps the bits that a subtraction may bring up, the word above takes the carry.
template <int Words>
TWideFloat<Words> operator+(const TWideFloat<Words>& a, const TWideFloat<Words>& b)
{
    if (b.IsZero())
        return a;
    if (a.IsZero())
        return b;
    const bool aLarger = !MagnitudeLess(a, b);
    const TWideFloat<Words>& large = aLarger ? a : b;
    const TWideFloat<Words>& small = aLarger ? b : a;
    TWords<Words + 2> larger{};
    TWords<Words + 2> smaller{};
    std::copy(large.Significand.begin(), large.Significand.end(), larger.begin() + 1);
    std::copy(small.Significand.begin(), small.Significand.end(), smaller.begin() + 1);
    ShiftRight(smaller, large.Exponent - small.Exponent);
    if (large.Negative == small.Negative)
        Add(larger, smaller);
    else
        Subtract(larger, smaller);
    return Normalized<Words>(large.Negative, larger, large.Exponent - 64);
}

template <int Words>
TWideFloat<Words> operator-(const TWideFloat<Words>& a, const TWideFloat<Words>& b)
{
    return a + -b;
}

template <int Words>
TWideFloat<Words> operator*(const TWideFloat<Words>& a, const TWideFloat<Words>& b)
{
    TWords<2 * static_cast<std::size_t>(Words)> product{};
    for (int i = 0; i < Words; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < Words; ++j) {
            const UInt128 part =
                UInt128{a.Significand[i]} * b.Significand[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint64_t>(part);
            carry = static_cast<std::uint64_t>(part >> 64);
        }
        product[i + Words] = carry;
    }
    return Normalized<Words>(a.Negative != b.Negative, product, a.Exponent + b.Exponent);
}

template <int Words>
TWideFloat<Words> operator*(const TWideFloat<Words>& a, std::uint64_t n)
{
    TWords<Words + 1> product{};
    std::uint64_t carry = 0;
    for (int i = 0; i < Words; ++i) {
        const UInt128 part = UInt128{a.Significand[i]} * n + carry;
        product[i] = static_cast<std::uint64_t>(part);
        carry = static_cast<std::uint64_t>(part >> 64);
    }
    product[Words] = carry;
    return Normalized<Words>(a.Negative, product, a.Exponent);
}

// a ÷ n for n > 0: one word more of quotient than the significand, so that none is lost when
// the quotient moves up.
template <int Words>
TWideFloat<Words> operator/(const TWideFloat<Words>& a, std::uint64_t n)
{
    TWords<Words + 1> quotient{};
    UInt128 remainder = 0;
    for (int i = Words; i >= 0; --i) {
        const UInt128 part = remainder << 64 | (i > 0 ? a.Significand[i - 1] : 0);
        quotient[i] = static_cast<std::uint64_t>(part / n);
        remainder = part % n;
    }
    return Normalized<Words>(a.Negative, quotient, a.Exponent - 64);
}

// 1 ÷ b by Newton's steps r ← r + r(1 − br), each doubling the correct bits from the 63 of a
// quotient of the top words; the last step leaves a few units in the last place.
template <int Words>
TWideFloat<Words> Reciprocal(const TWideFloat<Words>& b)
{
    const std::uint64_t top = b.Significand[Words - 1];
    const UInt128 estimate = (~UInt128{0} >> 1) / top;  // 2^127 / top, at most 2^64 − 1
    TWideFloat<Words> r = FromParts<Words>(b.Negative, static_cast<std::uint64_t>(estimate),
                                           -127 - b.Exponent - 64 * (Words - 1));
    const TWideFloat<Words> one = FromInteger<Words>(1);
    for (int correct = 62; correct < TWideFloat<Words>::Bits + 64; correct *= 2)
        r = r + r * (one - b * r);
    return r;
}

template <int Words>
TWideFloat<Words> operator/(const TWideFloat<Words>& a, const TWideFloat<Words>& b)
{
    return a * Reciprocal(b);
}

// The integer nearest to x, for |x| < 2^63.
template <int Words>
std::int64_t NearestInteger(const TWideFloat<Words>& x)
{
    if (x.IsZero() || x.Magnitude() < -1)
        return 0;
    TWords<Words> bits = x.Significand;
    ShiftRight(bits, -x.Exponent - 1);  // the last bit kept is the half
    const auto magnitude = static_cast<std::int64_t>((bits[0] >> 1) + (bits[0] & 1));
    return x.Negative ? -magnitude : magnitude;
}

}  // namespace platform::wide
