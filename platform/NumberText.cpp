#include "NumberText.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "DecimalConversion.h"
#include "Exceptions.h"
#include "LocaleSeparators.h"

namespace platform {
namespace {

[[noreturn]] void NotAFloat(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void NotAnInteger(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a decimal literal, as positions in its text.
struct DecimalParts {
    std::size_t MantissaBegin = 0;  // after the sign
    std::size_t SeparatorAt = std::string_view::npos;
    std::size_t ExponentAt = std::string_view::npos;  // the e or E
};

std::size_t SkipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// Checks the literal's form and says where its parts lie; false when it is not a number.
bool SplitDecimal(std::string_view text, char separator, DecimalParts& parts)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    parts.MantissaBegin = at;
    std::size_t digits = SkipDigits(text, at) - at;
    at += digits;
    if (at < text.size() && text[at] == separator) {
        parts.SeparatorAt = at++;
        const std::size_t fraction = SkipDigits(text, at) - at;
        digits += fraction;
        at += fraction;
    }
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        parts.ExponentAt = at++;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t exponentDigits = SkipDigits(text, at) - at;
        if (exponentDigits == 0)
            return false;
        at += exponentDigits;
    }
    return at == text.size();
}

// The exponent written after the e, held within ±10^9 so that any length of digits fits.
long long WrittenExponent(std::string_view text, const DecimalParts& parts)
{
    if (parts.ExponentAt == std::string_view::npos)
        return 0;
    std::size_t at = parts.ExponentAt + 1;
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-')
        ++at;
    long long exponent = 0;
    for (; at < text.size() && exponent < 1'000'000'000; ++at)
        exponent = exponent * 10 + (text[at] - '0');
    return negative ? -exponent : exponent;
}

// True when a well-formed literal that the conversion found out of range lies below 1 in
// magnitude, so that it underflowed rather than overflowed.
bool IsBelowOne(std::string_view text, const DecimalParts& parts)
{
    const std::size_t mantissaEnd =
        parts.ExponentAt == std::string_view::npos ? text.size() : parts.ExponentAt;
    const std::size_t integerEnd =
        parts.SeparatorAt == std::string_view::npos ? mantissaEnd : parts.SeparatorAt;
    // Decimal position of the first significant digit: the value is below 10^position.
    long long position = 0;
    bool significant = false;
    for (std::size_t at = parts.MantissaBegin; at < mantissaEnd && !significant; ++at) {
        if (at == parts.SeparatorAt)
            continue;
        significant = text[at] != '0';
        if (significant)
            position = at < integerEnd ? static_cast<long long>(integerEnd - at)
                                       : -static_cast<long long>(at - integerEnd - 1);
    }
    return position + WrittenExponent(text, parts) <= 0;
}

// The two types read. What each holds exactly: integers up to LargestInteger, and powers of
// ten up to 10^LargestPower, as 5^k, the odd part of 10^k, fits the precision up to that k.
template <class Number>
struct NumberTraits;

template <>
struct NumberTraits<double> {
    static constexpr std::uint64_t LargestInteger = (std::uint64_t{1} << 53) - 1;
    static constexpr int LargestPower = 22;
    static double FromInteger(std::uint64_t value) { return static_cast<double>(value); }
};

template <>
struct NumberTraits<TReal> {
    static constexpr std::uint64_t LargestInteger = ~std::uint64_t{0};
    static constexpr int LargestPower = 27;
    static TReal FromInteger(std::uint64_t value) { return RealFromParts(value, 0); }
};

// 10^k, exact for k up to the type's LargestPower.
template <class Number>
Number PowerOfTen(int k)
{
    Number power = 1.0;
    for (int i = 0; i < k; ++i)
        power *= 10.0;
    return power;
}

// The value of a well-formed literal whose significant digits form an integer and whose
// decimal exponent a power of ten that the type holds exactly: one multiplication or
// division of exact operands, so rounded once, as the full conversion rounds. Empty for
// other literals.
template <class Number>
std::optional<Number> ReadExactOperands(std::string_view text, const DecimalParts& parts)
{
    constexpr std::uint64_t LargestInteger = NumberTraits<Number>::LargestInteger;
    constexpr int LargestPower = NumberTraits<Number>::LargestPower;
    const std::size_t mantissaEnd =
        parts.ExponentAt == std::string_view::npos ? text.size() : parts.ExponentAt;
    std::uint64_t digits = 0;
    int exponent = 0;
    for (std::size_t at = parts.MantissaBegin; at < mantissaEnd; ++at) {
        if (at == parts.SeparatorAt)
            continue;
        if (digits > (LargestInteger - 9) / 10)
            return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (parts.SeparatorAt != std::string_view::npos && at > parts.SeparatorAt)
            --exponent;
    }
    if (parts.ExponentAt != std::string_view::npos) {
        int written = 0;
        const char* begin = text.data() + parts.ExponentAt + 1;
        begin += *begin == '+';
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), written);
        if (error != std::errc() || written < -2 * LargestPower || written > 2 * LargestPower)
            return std::nullopt;
        exponent += written;
    }
    if (exponent < -LargestPower || exponent > LargestPower)
        return std::nullopt;
    const auto power = PowerOfTen<Number>(exponent < 0 ? -exponent : exponent);
    const Number integer = NumberTraits<Number>::FromInteger(digits);
    const Number value = exponent < 0 ? integer / power : integer * power;
    return text[0] == '-' ? -value : value;
}

// Any other double through the library, which reads every form exactly.
double ReadByLibrary(std::string_view text, const DecimalParts& parts)
{
    // from_chars reads '.' and no leading '+': hand it the literal in that form.
    std::string plain(text.substr(text[0] == '+' ? 1 : 0));
    if (parts.SeparatorAt != std::string_view::npos)
        plain[parts.SeparatorAt - (text[0] == '+' ? 1 : 0)] = '.';

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range && IsBelowOne(text, parts))
        return text[0] == '-' ? -0.0 : 0.0;
    if (error != std::errc() || end != plain.data() + plain.size())
        NotAFloat(text);
    return value;
}

// Any other extended value: an underflow, below the normal range and rounded, becomes zero,
// and a value beyond the range is no number, as the library reads a double.
TReal ReadNearestExtended(std::string_view text, const DecimalParts& parts)
{
    const std::size_t mantissaEnd =
        parts.ExponentAt == std::string_view::npos ? text.size() : parts.ExponentAt;
    std::string digits;
    long long exponent = WrittenExponent(text, parts);
    for (std::size_t at = parts.MantissaBegin; at < mantissaEnd; ++at) {
        if (at == parts.SeparatorAt)
            continue;
        digits += text[at];
        if (parts.SeparatorAt != std::string_view::npos && at > parts.SeparatorAt)
            --exponent;
    }
    const bool negative = text[0] == '-';
    const TNearestExtended nearest = NearestExtended(negative, digits, exponent);
    if (nearest.Overflow)
        NotAFloat(text);
    if (nearest.Underflow)
        return negative ? -TReal{} : TReal{};
    return FromExtended(nearest.Value);
}

template <class Number>
Number ReadDecimal(std::string_view text, char separator)
{
    DecimalParts parts;
    if (!SplitDecimal(text, separator, parts))
        NotAFloat(text);
    if (const std::optional<Number> value = ReadExactOperands<Number>(text, parts))
        return *value;
    if constexpr (std::is_same_v<Number, double>)
        return ReadByLibrary(text, parts);
    else
        return ReadNearestExtended(text, parts);
}

}  // namespace

double TextToFloat(std::string_view text, char decimalSeparator)
{
    return ReadDecimal<double>(text, decimalSeparator);
}

double TextToFloat(std::string_view text) { return TextToFloat(text, DecimalSeparator()); }

TReal TextToExtended(std::string_view text) { return ReadDecimal<TReal>(text, DecimalSeparator()); }

std::int32_t HexLiteralToInt(std::string_view literal)
{
    std::string_view digits = literal.substr(literal.empty() ? 0 : 1);
    if (digits.empty())
        NotAnInteger(literal);
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
        unsigned digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            NotAnInteger(literal);
        if (value != 0 || digit != 0)
            ++significant;
        if (significant > 8)
            NotAnInteger(literal);
        value = value << 4 | digit;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace platform
