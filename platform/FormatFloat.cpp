#include "FormatFloat.h"

#include "DecimalConversion.h"
#include "LocaleSeparators.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>

namespace platform {
namespace {

// The value is first expanded to this many digits and only then cut to the wanted count, so a
// digit string like ...4999999999999999 rounds as ...5.
constexpr int ExpansionDigits = 18;
constexpr int SmallestPlainExponent = -3;
constexpr int GeneralExponentWidth = 3;
constexpr int TwoDecimalsExponentDigits = 15;
static_assert(ExpansionDigits == LeadingDigitCount);

// A finite magnitude other than 0: Significand × 2^Power, the significand's top bit set.
struct BinaryMagnitude {
    std::uint64_t Significand;
    int Power;
};

bool IsZero(TExtended x) { return (x.SignExponent() & 0x7FFF) != 0x7FFF && x.Significand() == 0; }

BinaryMagnitude MagnitudeOf(TExtended x)
{
    constexpr int PowerOfUnit = 16383 + 63;  // a significand read as an integer, exponent 0
    const int exponent = std::max(x.SignExponent() & 0x7FFF, 1);  // denormals have 1's weight
    const int shift = std::countl_zero(x.Significand());
    return {x.Significand() << shift, exponent - PowerOfUnit - shift};
}

// From 10^18 = 0xDE0B6B3A76400000 × 2^-4 on, the two decimals give way to an exponent.
bool IsBelowTwoDecimalsExponent(BinaryMagnitude magnitude)
{
    return magnitude.Power < -4 ||
           (magnitude.Power == -4 && magnitude.Significand < 0xDE0B6B3A76400000);
}

// value = 0.Digits × 10^Exponent; Digits starts with a non-zero digit and ends in none.
struct DecimalDigits {
    std::string Digits;
    int Exponent;
};

// value = 0.Digits × 10^Exponent, Digits an integer of exactly ExpansionDigits digits.
using ExpandedInteger = TLeadingDigits;

constexpr std::uint64_t LowestExpanded = 100'000'000'000'000'000;  // 10^(digits - 1)

constexpr auto PowersOfTen = [] {
    std::array<std::uint64_t, ExpansionDigits + 2> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k)
        powers[k] = powers[k - 1] * 10;
    return powers;
}();

// The leading digits in 128-bit integers, for magnitudes from 2^-6 up to 10^18, where the
// 64-bit mantissa times the power of ten fits 128 bits. Rounds half to even, as LeadingDigits
// does, in a fraction of its time.
std::optional<ExpandedInteger> ExpandExactly(BinaryMagnitude magnitude)
{
    __extension__ using Wide = unsigned __int128;
    constexpr int SmallestPower = -6 - 63;  // 2^-6 with the top bit of the significand
    if (magnitude.Power < SmallestPower || !IsBelowTwoDecimalsExponent(magnitude))
        return std::nullopt;
    // magnitude = mantissa / 2^shift, exactly; the shift lies from 4 to 69.
    const std::uint64_t mantissa = magnitude.Significand;
    const int shift = -magnitude.Power;
    const int binaryExponent = 64 - shift;
    // 2^(binaryExponent - 1) <= magnitude gives the decimal exponent or one below it.
    int exponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    const auto scaled = [&](int decimalExponent) {
        return Wide{mantissa} * PowersOfTen[ExpansionDigits - 1 - decimalExponent];
    };
    Wide product = scaled(exponent);
    if ((product >> shift) >= Wide{LowestExpanded} * 10)
        product = scaled(++exponent);
    auto digits = static_cast<std::uint64_t>(product >> shift);
    const Wide remainder = product & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (remainder > half || (remainder == half && digits % 2 == 1))
        ++digits;
    if (digits == LowestExpanded * 10) {
        digits = LowestExpanded;
        ++exponent;
    }
    return ExpandedInteger{digits, exponent + 1};
}

DecimalDigits Expand(BinaryMagnitude magnitude)
{
    const std::optional<ExpandedInteger> exact = ExpandExactly(magnitude);
    const ExpandedInteger expanded =
        exact ? *exact : LeadingDigits(magnitude.Significand, magnitude.Power);
    char buffer[24];
    char* const end = std::to_chars(buffer, std::end(buffer), expanded.Digits).ptr;
    return DecimalDigits{std::string(buffer, end), expanded.Exponent};
}

// Adds one unit in the last place; a carry out of the first digit puts a "1" in front.
void IncrementDigits(std::string& digits)
{
    const std::size_t last = digits.find_last_not_of('9');
    if (last == std::string::npos) {
        digits.assign(digits.size(), '0');
        digits.insert(digits.begin(), '1');
        return;
    }
    ++digits[last];
    digits.replace(last + 1, std::string::npos, digits.size() - last - 1, '0');
}

// Cuts to `count` digits, rounding up when the first dropped digit is 5 or more.
void RoundToDigits(DecimalDigits& decimal, std::size_t count)
{
    if (decimal.Digits.size() <= count)
        return;
    const bool roundUp = decimal.Digits[count] >= '5';
    decimal.Digits.resize(count);
    if (!roundUp)
        return;
    IncrementDigits(decimal.Digits);
    if (decimal.Digits.size() > count) {
        decimal.Digits.pop_back();
        ++decimal.Exponent;
    }
}

void RemoveTrailingZeros(std::string& digits) { digits.erase(digits.find_last_not_of('0') + 1); }

void AppendScientific(std::string& text, const DecimalDigits& decimal, int exponentWidth)
{
    text += decimal.Digits[0];
    if (decimal.Digits.size() > 1) {
        text += DecimalSeparator();
        text.append(decimal.Digits, 1);
    }
    text += 'E';
    const int exponent = decimal.Exponent - 1;
    if (exponent < 0)
        text += '-';
    char digits[8];
    auto* const end = std::to_chars(digits, std::end(digits), std::abs(exponent)).ptr;
    const auto width = static_cast<int>(end - digits);
    text.append(static_cast<std::size_t>(std::max(exponentWidth - width, 0)), '0');
    text.append(digits, end);
}

void AppendPlain(std::string& text, const DecimalDigits& decimal)
{
    if (decimal.Exponent <= 0) {
        text += '0';
        text += DecimalSeparator();
        text.append(static_cast<std::size_t>(-decimal.Exponent), '0');
        text += decimal.Digits;
        return;
    }
    const auto wholeDigits = static_cast<std::size_t>(decimal.Exponent);
    text.append(decimal.Digits, 0, wholeDigits);
    if (decimal.Digits.size() > wholeDigits) {
        text += DecimalSeparator();
        text.append(decimal.Digits, wholeDigits);
    } else {
        text.append(wholeDigits - decimal.Digits.size(), '0');
    }
}

// The digits of a non-zero magnitude in cents (at least three), rounded half away from zero.
std::string Cents(const DecimalDigits& decimal)
{
    const int kept = decimal.Exponent + 2;
    std::string cents;
    if (kept >= 0) {
        const auto count = static_cast<std::size_t>(kept);
        cents = decimal.Digits.substr(0, count);
        cents.resize(count, '0');
        if (count < decimal.Digits.size() && decimal.Digits[count] >= '5')
            IncrementDigits(cents);
    }
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    return cents;
}

std::string WithCents(bool negative, const std::string& cents)
{
    const bool isZero = cents.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !isZero ? "-" : "";
    text.append(cents, 0, cents.size() - 2);
    text += DecimalSeparator();
    text.append(cents, cents.size() - 2);
    return text;
}

std::string WithCents(bool negative, std::uint64_t cents)
{
    char whole[24];
    char* const end = std::to_chars(whole, std::end(whole), cents / 100).ptr;
    std::string text = negative && cents != 0 ? "-" : "";
    text.append(whole, end);
    text += DecimalSeparator();
    text += static_cast<char>('0' + cents / 10 % 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

// The cents of the expanded value rounded to `count` digits, rounded as RoundToDigits and
// Cents round the digit text, in integers; nothing where they would pass 10^18.
std::optional<std::uint64_t> RoundedCents(const ExpandedInteger& expanded, int count)
{
    const int dropped = ExpansionDigits - count;
    std::uint64_t kept = expanded.Digits / PowersOfTen[dropped];
    if (dropped > 0 && expanded.Digits / PowersOfTen[dropped - 1] % 10 >= 5)
        ++kept;
    int exponent = expanded.Exponent;
    if (kept == PowersOfTen[count]) {
        kept = PowersOfTen[count - 1];
        ++exponent;
    }
    // value = 0.kept × 10^exponent, kept of `count` digits, of which this many reach the cent.
    const int centDigits = exponent + 2;
    if (centDigits > ExpansionDigits)
        return std::nullopt;
    if (centDigits >= count)
        return kept * PowersOfTen[centDigits - count];
    if (centDigits < 0)
        return 0;
    const std::uint64_t below = PowersOfTen[count - centDigits];
    return kept / below + (kept / (below / 10) % 10 >= 5 ? 1 : 0);
}

std::string WithExponent(bool negative, DecimalDigits decimal)
{
    std::string text = negative ? "-" : "";
    RoundToDigits(decimal, TwoDecimalsExponentDigits);
    RemoveTrailingZeros(decimal.Digits);
    AppendScientific(text, decimal, 1);
    return text;
}

}  // namespace

std::string FormatGeneral(TReal value, int significantDigits)
{
    const TExtended x = ToExtended(value);
    if (IsZero(x))
        return "0";
    std::string text = SignBit(x) ? "-" : "";
    if (IsInfinite(x))
        return text + "INF";
    if (IsNaN(x))
        return text + "NAN";

    const int digitCount = std::clamp(significantDigits, 1, ExpansionDigits);

    DecimalDigits decimal = Expand(MagnitudeOf(x));
    RoundToDigits(decimal, static_cast<std::size_t>(digitCount));
    RemoveTrailingZeros(decimal.Digits);
    if (decimal.Exponent > digitCount || decimal.Exponent < SmallestPlainExponent)
        AppendScientific(text, decimal, GeneralExponentWidth);
    else
        AppendPlain(text, decimal);
    return text;
}

std::string FormatTwoDecimals(TReal value)
{
    const TExtended x = ToExtended(value);
    if (IsInfinite(x) || IsNaN(x))
        return FormatGeneral(value, TwoDecimalsExponentDigits);
    if (IsZero(x))
        return WithCents(false, "000");
    const BinaryMagnitude magnitude = MagnitudeOf(x);
    const DecimalDigits decimal = Expand(magnitude);
    if (!IsBelowTwoDecimalsExponent(magnitude))
        return WithExponent(SignBit(x), decimal);
    return WithCents(SignBit(x), Cents(decimal));
}

std::string FormatTwoDecimals(TReal value, int significantDigits)
{
    const TExtended x = ToExtended(value);
    if (IsInfinite(x) || IsNaN(x) || IsZero(x))
        return FormatTwoDecimals(value);
    const int count = std::clamp(significantDigits, 1, ExpansionDigits);
    const BinaryMagnitude magnitude = MagnitudeOf(x);
    if (const std::optional<ExpandedInteger> exact = ExpandExactly(magnitude))
        if (const std::optional<std::uint64_t> cents = RoundedCents(*exact, count))
            return WithCents(SignBit(x), *cents);
    DecimalDigits decimal = Expand(magnitude);
    RoundToDigits(decimal, static_cast<std::size_t>(count));
    // 0.Digits × 10^Exponent reaches 10^18.
    if (decimal.Exponent > ExpansionDigits)
        return WithExponent(SignBit(x), decimal);
    return WithCents(SignBit(x), Cents(decimal));
}

std::optional<std::int64_t> TwoDecimalsCents(std::string_view text)
{
    const char separator = DecimalSeparator();
    std::uint64_t cents = 0;
    for (const char c : text.substr(text.starts_with('-') ? 1 : 0)) {
        if (c == separator)
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (cents > (std::uint64_t{INT64_MAX} - digit) / 10)
            return std::nullopt;
        cents = cents * 10 + digit;
    }
    const auto whole = static_cast<std::int64_t>(cents);
    return text.starts_with('-') ? -whole : whole;
}

}  // namespace platform
