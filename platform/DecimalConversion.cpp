#include "DecimalConversion.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

namespace platform {
namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr std::uint32_t PowerOfTen(int k)
{
    std::uint32_t power = 1;
    for (; k > 0; --k)
        power *= 10;
    return power;
}

constexpr int LimbPowerOfTen = 9;  // 10^9, the largest power of ten in a limb
constexpr std::uint32_t Billion = PowerOfTen(LimbPowerOfTen);

// A natural number of any size in base 2^32, lowest limb first, without leading zero limbs.
class TNatural {
public:
    explicit TNatural(std::uint64_t value)
    {
        for (; value != 0; value >>= 32)
            FLimbs.push_back(static_cast<std::uint32_t>(value));
    }

    int BitWidth() const
    {
        if (FLimbs.empty())
            return 0;
        return 32 * static_cast<int>(FLimbs.size() - 1) + std::bit_width(FLimbs.back());
    }

    // The lowest 64 bits.
    std::uint64_t Low64() const
    {
        const std::uint64_t low = FLimbs.empty() ? 0 : FLimbs[0];
        const std::uint64_t high = FLimbs.size() < 2 ? 0 : FLimbs[1];
        return high << 32 | low;
    }

    bool LowestBit() const { return !FLimbs.empty() && (FLimbs[0] & 1u) != 0; }

    // × factor + addend.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : FLimbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            FLimbs.push_back(static_cast<std::uint32_t>(carry));
    }

    void MultiplyByPowerOfTen(std::int64_t k)
    {
        for (; k >= LimbPowerOfTen; k -= LimbPowerOfTen)
            MultiplyAdd(Billion, 0);
        MultiplyAdd(PowerOfTen(static_cast<int>(k)), 0);
    }

    // The quotient, cut toward zero; true when the remainder is not 0.
    bool DivideBy(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = FLimbs.size(); i-- > 0;) {  // from the highest limb
            const std::uint64_t dividend = remainder << 32 | FLimbs[i];
            FLimbs[i] = static_cast<std::uint32_t>(dividend / divisor);
            remainder = dividend % divisor;
        }
        Trim();
        return remainder != 0;
    }

    bool DivideByPowerOfTen(std::int64_t k)
    {
        bool inexact = false;
        for (; k >= LimbPowerOfTen; k -= LimbPowerOfTen)
            inexact = DivideBy(Billion) || inexact;
        return DivideBy(PowerOfTen(static_cast<int>(k))) || inexact;
    }

    void ShiftLeft(int bits)
    {
        if (FLimbs.empty() || bits <= 0)
            return;
        const int rest = bits % 32;
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : FLimbs) {
                const std::uint32_t next = limb >> (32 - rest);
                limb = limb << rest | carry;
                carry = next;
            }
            if (carry != 0)
                FLimbs.push_back(carry);
        }
        FLimbs.insert(FLimbs.begin(), static_cast<std::size_t>(bits / 32), 0);
    }

    // The quotient by 2^bits; true when a bit shifted out was set.
    bool ShiftRight(int bits)
    {
        if (bits <= 0)
            return false;
        const auto limbs = static_cast<std::size_t>(bits / 32);
        if (limbs >= FLimbs.size()) {
            const bool lost = !FLimbs.empty();
            FLimbs.clear();
            return lost;
        }
        const auto dropped = FLimbs.begin() + static_cast<std::ptrdiff_t>(limbs);
        bool lost = std::any_of(FLimbs.begin(), dropped, [](std::uint32_t limb) { return limb; });
        FLimbs.erase(FLimbs.begin(), dropped);
        if (const int rest = bits % 32; rest != 0) {
            lost = lost || (FLimbs[0] & ((1u << rest) - 1)) != 0;
            for (std::size_t i = 0; i < FLimbs.size(); ++i) {
                const std::uint32_t high = i + 1 < FLimbs.size() ? FLimbs[i + 1] : 0;
                FLimbs[i] = FLimbs[i] >> rest | high << (32 - rest);
            }
            Trim();
        }
        return lost;
    }

private:
    void Trim()
    {
        while (!FLimbs.empty() && FLimbs.back() == 0)
            FLimbs.pop_back();
    }

    std::vector<std::uint32_t> FLimbs;
};

// An exact value in the making: Number × 2^Scale, and something more below its last bit when
// Sticky.
struct TExactValue {
    TNatural Number;
    int Scale;
    bool Sticky;
};

struct TRounded {
    UInt128 Count;  // of units of the last place
    bool Inexact;
};

// The value rounded to a multiple of 2^lastPlace, nearest with ties to even.
TRounded RoundToPlace(TExactValue value, int lastPlace)
{
    const int drop = lastPlace - value.Scale;
    if (drop <= 0) {
        value.Number.ShiftLeft(-drop);
        return {value.Number.Low64(), value.Sticky};
    }
    const bool below = value.Number.ShiftRight(drop - 1) || value.Sticky;
    const bool half = value.Number.LowestBit();
    value.Number.ShiftRight(1);
    const UInt128 count = value.Number.Low64();
    const bool up = half && (below || (count & 1) != 0);
    return {count + (up ? 1 : 0), half || below};
}

// The extended format's limits, as powers of two of a value's leading bit or last place.
constexpr int ExponentBias = 16383;
constexpr int LargestPower = 16383;
constexpr int SmallestNormalPower = 1 - ExponentBias;
constexpr int DenormalLastPlace = SmallestNormalPower - 63;

std::uint16_t SignField(bool negative) { return negative ? 0x8000 : 0; }

// Rounds to 64 bits as if the exponent had no lower limit, so that a value is tiny, as the C
// library judges it, only when that rounding leaves it below the normal range; a tiny value
// is rounded again from the exact value, to the last place of the denormals.
TNearestExtended Nearest(bool negative, const TExactValue& value)
{
    int lastPlace = value.Scale + value.Number.BitWidth() - 64;
    TRounded rounded = RoundToPlace(value, lastPlace);
    if (rounded.Count >> 64 != 0) {  // carried into a new power of two
        rounded.Count >>= 1;
        ++lastPlace;
    }
    const int leadingPower = lastPlace + 63;
    if (leadingPower > LargestPower) {
        const auto infinity = static_cast<std::uint16_t>(SignField(negative) | 0x7FFF);
        return {TExtended::FromBits(infinity, std::uint64_t{1} << 63), true, false};
    }
    if (leadingPower >= SmallestNormalPower) {
        const auto exponent = static_cast<std::uint16_t>(leadingPower + ExponentBias);
        return {TExtended::FromBits(SignField(negative) | exponent,
                                    static_cast<std::uint64_t>(rounded.Count)),
                false, false};
    }
    const TRounded denormal = RoundToPlace(value, DenormalLastPlace);
    // A denormal that rounds up to 2^63 units is the smallest normal value.
    const auto significand = static_cast<std::uint64_t>(denormal.Count);
    const auto exponent = static_cast<std::uint16_t>(significand >> 63);
    return {TExtended::FromBits(SignField(negative) | exponent, significand), false,
            denormal.Inexact};
}

// More than the 11 516 significant digits of any midpoint between two extended values, so
// digits beyond these can only tell whether something follows.
constexpr std::size_t DecidingDigits = 12'000;
// Beyond these orders of magnitude a value is far outside the extended range.
constexpr std::int64_t LargestOrder = 4933;    // 10^4932 < largest < 10^4933
constexpr std::int64_t SmallestOrder = -4951;  // 10^-4951 < half the smallest denormal

TNatural NaturalOf(std::string_view digits)
{
    TNatural number(0);
    while (!digits.empty()) {
        const std::size_t chunk = std::min<std::size_t>(digits.size(), LimbPowerOfTen);
        std::uint32_t value = 0;
        for (const char digit : digits.substr(0, chunk))
            value = value * 10 + static_cast<std::uint32_t>(digit - '0');
        number.MultiplyAdd(PowerOfTen(static_cast<int>(chunk)), value);
        digits.remove_prefix(chunk);
    }
    return number;
}

// A lower bound of log10(2^power), at most two below floor(log10 of any value in
// [2^power, 2^(power + 1))): 78913 / 2^18 lies just below log10 2, 78914 / 2^18 just above.
int DecimalOrderBelow(int power)
{
    return power >= 0 ? (power * 78913) >> 18 : (power * 78914) >> 18;
}

}  // namespace

TLeadingDigits LeadingDigits(std::uint64_t significand, int power)
{
    constexpr std::uint64_t KeptLimit = 1'000'000'000'000'000'000;  // 10^18, too many digits
    constexpr std::uint64_t WithNextLimit = 10 * KeptLimit;
    const int order = DecimalOrderBelow(power + std::bit_width(significand) - 1);
    // value × 10^k, cut to an integer, has from 19 to 21 digits.
    const int k = LeadingDigitCount - order;
    TNatural number(significand);
    if (power > 0)
        number.ShiftLeft(power);
    if (k > 0)
        number.MultiplyByPowerOfTen(k);
    bool sticky = power < 0 && number.ShiftRight(-power);
    if (k < 0)
        sticky = number.DivideByPowerOfTen(-k) || sticky;
    int exponent = -k;
    while (number.BitWidth() > 64 || number.Low64() >= WithNextLimit) {
        sticky = number.DivideBy(10) || sticky;
        ++exponent;
    }
    // 19 digits: the kept ones and the one that rounds them.
    std::uint64_t digits = number.Low64() / 10;
    const auto next = static_cast<unsigned>(number.Low64() % 10);
    if (next > 5 || (next == 5 && (sticky || digits % 2 == 1)))
        ++digits;
    exponent += 1 + LeadingDigitCount;
    if (digits == KeptLimit) {
        digits /= 10;
        ++exponent;
    }
    return {digits, exponent};
}

TNearestExtended NearestExtended(bool negative, std::string_view digits, std::int64_t exponent)
{
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string_view::npos)
        return {TExtended::FromBits(SignField(negative), 0)};
    exponent += static_cast<std::int64_t>(digits.size() - last - 1);
    digits = digits.substr(0, last + 1);

    // The value lies in [10^(order - 1), 10^order).
    const std::int64_t order = static_cast<std::int64_t>(digits.size()) + exponent;
    if (order - 1 >= LargestOrder)
        return Nearest(negative, {TNatural(1), LargestPower + 1, false});
    if (order < SmallestOrder)
        return Nearest(negative, {TNatural(1), DenormalLastPlace - 2, false});

    TNatural number(0);
    if (digits.size() > DecidingDigits) {
        number = NaturalOf(digits.substr(0, DecidingDigits));
        number.MultiplyAdd(10, 1);  // the dropped digits end in one that is not 0
        exponent += static_cast<std::int64_t>(digits.size() - DecidingDigits - 1);
    } else {
        number = NaturalOf(digits);
    }
    if (exponent >= 0) {
        number.MultiplyByPowerOfTen(exponent);
        return Nearest(negative, {number, 0, false});
    }
    // Enough bits before the point that the quotient keeps 66 of them: 10^-exponent has at
    // most 3.3220 × -exponent + 1 bits.
    const auto divisorBits = static_cast<int>(-exponent * 33220 / 10000 + 1);
    const int scale = std::max(66 + divisorBits - number.BitWidth(), 0);
    number.ShiftLeft(scale);
    const bool sticky = number.DivideByPowerOfTen(-exponent);
    return Nearest(negative, {number, -scale, sticky});
}

}  // namespace platform
