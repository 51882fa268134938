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
#include <string>
#include <string_view>
#include <utility>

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

// value = 0.Digits × 10^Exponent, Digits an integer of exactly ExpansionDigits digits.
using ExpandedInteger = TLeadingDigits;

// value = 0.Digits × 10^Exponent; Digits starts with a non-zero digit and ends in none.
struct DecimalDigits {
    std::string Digits;
    int Exponent;
};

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
// does, in a fraction of its time: the command line's lines of 1234.56*3+N take 870 fewer
// instructions each for it (9 870 to 9 000), and amount_text_bench shows the two decimals of
// an amount formatted in less time than LeadingDigits alone takes for its digits.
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

constinit thread_local std::uint64_t LongExpansions = 0;

ExpandedInteger Expand(BinaryMagnitude magnitude)
{
    if (const std::optional<ExpandedInteger> exact = ExpandExactly(magnitude))
        return *exact;
    ++LongExpansions;
    return LeadingDigits(magnitude.Significand, magnitude.Power);
}

// The first `count` digits, rounded half up at the next one, followed by zeros; a carry out of
// the first digit moves the exponent.
ExpandedInteger RoundToDigits(ExpandedInteger expanded, int count)
{
    const std::uint64_t unit = PowersOfTen[ExpansionDigits - count];
    expanded.Digits = (expanded.Digits + unit / 2) / unit * unit;
    if (expanded.Digits == LowestExpanded * 10) {
        expanded.Digits = LowestExpanded;
        ++expanded.Exponent;
    }
    return expanded;
}

// The significant digits as text, without the zeros at the end.
DecimalDigits SignificantDigits(ExpandedInteger expanded)
{
    char buffer[24];
    char* const end = std::to_chars(buffer, std::end(buffer), expanded.Digits).ptr;
    std::string digits(buffer, end);
    digits.erase(digits.find_last_not_of('0') + 1);
    return DecimalDigits{std::move(digits), expanded.Exponent};
}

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

// An amount of two decimals: whole yuan and cents.
struct YuanAndCents {
    std::uint64_t Yuan;
    unsigned Cents;
};

// The cents are rounded half away from zero at the digit after them. The integers suffice:
// below 10^18 the exponent is at most 19, and from 10^17 on no digit lies after the point.
// Rounding the digits as text instead costs the command line's lines of 1234.56*3+N 500
// more instructions each.
YuanAndCents RoundToCents(const ExpandedInteger& expanded)
{
    if (expanded.Exponent >= ExpansionDigits)
        return {expanded.Digits * PowersOfTen[expanded.Exponent - ExpansionDigits], 0};
    // The digits of the value in cents before the point, at most 19.
    const int wholeDigits = expanded.Exponent + 2;
    std::uint64_t cents = 0;
    if (wholeDigits >= ExpansionDigits) {
        cents = expanded.Digits * PowersOfTen[wholeDigits - ExpansionDigits];
    } else if (wholeDigits >= 0) {
        const std::uint64_t unit = PowersOfTen[ExpansionDigits - wholeDigits];
        cents = (expanded.Digits + unit / 2) / unit;
    }
    return {cents / 100, static_cast<unsigned>(cents % 100)};
}

std::string WithCents(bool negative, YuanAndCents amount)
{
    char whole[24];
    char* const end = std::to_chars(whole, std::end(whole), amount.Yuan).ptr;
    std::string text = negative && (amount.Yuan != 0 || amount.Cents != 0) ? "-" : "";
    text.append(whole, end);
    text += DecimalSeparator();
    text += static_cast<char>('0' + amount.Cents / 10);
    text += static_cast<char>('0' + amount.Cents % 10);
    return text;
}

std::string WithExponent(bool negative, ExpandedInteger expanded)
{
    std::string text = negative ? "-" : "";
    const DecimalDigits decimal =
        SignificantDigits(RoundToDigits(expanded, TwoDecimalsExponentDigits));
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
    const DecimalDigits decimal =
        SignificantDigits(RoundToDigits(Expand(MagnitudeOf(x)), digitCount));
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
        return WithCents(false, {0, 0});
    const BinaryMagnitude magnitude = MagnitudeOf(x);
    const ExpandedInteger expanded = Expand(magnitude);
    if (!IsBelowTwoDecimalsExponent(magnitude))
        return WithExponent(SignBit(x), expanded);
    return WithCents(SignBit(x), RoundToCents(expanded));
}

std::string FormatTwoDecimals(TReal value, int significantDigits)
{
    const TExtended x = ToExtended(value);
    if (IsInfinite(x) || IsNaN(x) || IsZero(x))
        return FormatTwoDecimals(value);
    const int count = std::clamp(significantDigits, 1, ExpansionDigits);
    const ExpandedInteger rounded = RoundToDigits(Expand(MagnitudeOf(x)), count);
    // 0.Digits × 10^Exponent reaches 10^18.
    if (rounded.Exponent > ExpansionDigits)
        return WithExponent(SignBit(x), rounded);
    return WithCents(SignBit(x), RoundToCents(rounded));
}

std::uint64_t LongExpansionCount() { return LongExpansions; }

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
