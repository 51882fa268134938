#include "UpCaseAmount.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

namespace calculator {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "cents are formed exactly in the x87 extended format");

// The digit numerals 0 to 9, two fillers that are never looked up, then the units of the
// 15 field positions, highest first.
constexpr std::u32string_view UpCaseTable = U"零壹贰叁肆伍陆柒捌玖--万仟佰拾亿仟佰拾万仟佰拾元角分";
constexpr std::size_t FirstUnit = 12;
constexpr std::size_t FieldWidth = 15;
constexpr std::int64_t LargestCents = 999'999'999'999'999;

// The replacements that tidy the spelled-out field, applied in this order. The repeated
// pairs are needed: earlier pairs create new occurrences for the later ones.
// clang-format off
constexpr std::pair<std::u32string_view, std::u32string_view> UpCaseRules[] = {
    {U"零元", U"元"},
    {U"零拾", U"零"},
    {U"零佰", U"零"},
    {U"零仟", U"零"},
    {U"零万", U"万"},
    {U"零亿", U"亿"},
    {U"亿万", U"亿"},
    {U"零零零", U"零"},
    {U"零零", U"零"},
    {U"零万", U"万"},
    {U"零亿", U"亿"},
    {U"亿万", U"亿"},
    {U"零元", U"元"},
};
// clang-format on
static_assert(std::size(UpCaseRules) == 13);
static_assert(std::ranges::all_of(UpCaseRules, [](const auto& rule) {
    return rule.second.size() <= rule.first.size();
}));

constexpr std::u32string_view NoCents = U"零分";
constexpr std::u32string_view NoDimes = U"零角";
constexpr std::u32string_view Exact = U"整";
constexpr std::u32string_view Zero = U"零";
constexpr char32_t Yi = U'亿';
constexpr std::string_view ZeroAmount = "零元整";
constexpr std::string_view Negative = "负";

// A double times 100 needs at most 58 significant bits, so the extended product is exact
// and the rounding to even sees the true halves.
std::int64_t RoundToCents(double amount)
{
    if (!std::isfinite(amount))
        throw EAmountOutOfRange();
    // rint, not nearbyint: the same rounding, without saving and restoring the flags; the
    // inexact flag it may raise is none the engine reports.
    const long double cents = std::rint(static_cast<long double>(amount) * 100.0L);
    if (std::fabs(cents) > static_cast<long double>(LargestCents))
        throw EAmountOutOfRange();
    return static_cast<std::int64_t>(cents);
}

// The cents right-aligned in the field: every digit gives its numeral and the unit of its
// position, zeros included.
std::u32string SpellField(std::int64_t cents)
{
    const std::string digits = std::to_string(cents);
    const std::size_t firstPosition = FieldWidth - digits.size();
    std::u32string text;
    // Two characters a digit, and room for the 零 after 亿.
    text.reserve(2 * digits.size() + 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        text += UpCaseTable[digits[i] - '0'];
        text += UpCaseTable[FirstUnit + firstPosition + i];
    }
    return text;
}

// Non-overlapping, left to right; inserted text is not scanned again. No replacement is
// longer than what it replaces, so the text is rewritten in place: the part still to be
// scanned lies beyond the part already written.
void ReplaceAll(std::u32string& text, std::u32string_view old, std::u32string_view replacement)
{
    std::size_t found = text.find(old);
    if (found == std::u32string::npos)
        return;
    std::size_t written = found;
    do {
        written += replacement.copy(text.data() + written, replacement.size());
        const std::size_t rest = found + old.size();
        found = text.find(old, rest);
        const std::size_t end = found == std::u32string::npos ? text.size() : found;
        std::u32string::traits_type::move(text.data() + written, text.data() + rest, end - rest);
        written += end - rest;
    } while (found != std::u32string::npos);
    text.resize(written);
}

// The rules drop the 零 between 亿 and a 仟 when the whole 万 group between them is zero:
// 肆亿叁仟元 would read as 肆亿叁仟万元. The 零 goes back after 亿.
void KeepZeroAfterYi(std::u32string& text, std::int64_t cents)
{
    const std::int64_t yuan = cents / 100;
    const bool zeroGroupBeforeThousands =
        yuan >= 100'000'000 && yuan / 10'000 % 10'000 == 0 && yuan / 1'000 % 10 != 0;
    if (const std::size_t yi = text.find(Yi); zeroGroupBeforeThousands && yi != text.npos)
        text.insert(yi + 1, 1, Zero.front());
}

void Tidy(std::u32string& text)
{
    for (const auto& [old, replacement] : UpCaseRules)
        ReplaceAll(text, old, replacement);
    const bool noCents = text.find(NoCents) != std::u32string::npos;
    ReplaceAll(text, NoDimes, noCents ? Exact : Zero);
    ReplaceAll(text, NoCents, U"");
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

EAmountOutOfRange::EAmountOutOfRange()
    : Exception("金额超出范围，无法写成大写。能写成大写的金额最大为 9999999999999.99 元。")
{
}

std::string AmountToUpCase(double amount)
{
    const std::int64_t cents = RoundToCents(amount);
    // Nothing left after tidying would leave a blank on a bill.
    if (cents == 0)
        return std::string(ZeroAmount);
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::u32string text = SpellField(magnitude);
    Tidy(text);
    KeepZeroAfterYi(text, magnitude);
    std::string result(cents < 0 ? Negative : "");
    result.reserve(result.size() + 3 * text.size());
    for (const char32_t c : text)
        AppendUtf8(result, c);
    return result;
}

}  // namespace calculator
