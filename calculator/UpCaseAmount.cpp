#include "UpCaseAmount.h"

#include "platform/Real.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace calculator {
namespace {

// The characters of the uppercase text. While it is tidied, the text holds each character as
// its index here, one byte each, and is written as UTF-8 only at the end.
constexpr std::u32string_view Characters = U"零壹贰叁肆伍陆柒捌玖万仟佰拾亿元角分整";
constexpr std::string_view CharactersUtf8 = "零壹贰叁肆伍陆柒捌玖万仟佰拾亿元角分整";
constexpr std::size_t Utf8Width = 3;
static_assert(CharactersUtf8.size() == Utf8Width * Characters.size());

// The units of the 15 field positions, highest first.
constexpr std::u32string_view FieldUnits = U"万仟佰拾亿仟佰拾万仟佰拾元角分";
constexpr std::size_t FieldWidth = FieldUnits.size();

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

// A text of indices into Characters, short enough to need no allocation.
class TCodedText {
public:
    static constexpr std::size_t Capacity = 2 * FieldWidth + 1;

    constexpr TCodedText(std::u32string_view text = {})
    {
        for (const char32_t c : text)
            Append(c);
    }

    constexpr void Append(char32_t c) { AppendCode(Code(c)); }
    constexpr void AppendCode(char code) { FCodes[FSize++] = code; }
    constexpr std::string_view View() const { return {FCodes.data(), FSize}; }
    char* Data() { return FCodes.data(); }
    void Resize(std::size_t size) { FSize = size; }

    void Insert(std::size_t at, char32_t c)
    {
        std::copy_backward(FCodes.begin() + at, FCodes.begin() + FSize, FCodes.begin() + FSize + 1);
        FCodes[at] = Code(c);
        ++FSize;
    }

    static constexpr char Code(char32_t c) { return static_cast<char>(Characters.find(c)); }

private:
    std::array<char, Capacity> FCodes{};
    std::size_t FSize = 0;
};

constexpr auto CodedRules = [] {
    std::array<std::pair<TCodedText, TCodedText>, std::size(UpCaseRules)> rules{};
    for (std::size_t i = 0; i < rules.size(); ++i)
        rules[i] = {TCodedText(UpCaseRules[i].first), TCodedText(UpCaseRules[i].second)};
    return rules;
}();

constexpr TCodedText NoCents(U"零分");
constexpr TCodedText NoDimes(U"零角");
constexpr TCodedText Exact(U"整");
constexpr TCodedText Zero(U"零");
constexpr char32_t ZeroNumeral = U'零';
constexpr char32_t Yi = U'亿';
constexpr std::string_view ZeroAmount = "零元整";
constexpr std::string_view Negative = "负";

// A double times 100 needs at most 58 significant bits, so the extended product is exact
// and the rounding to even sees the true halves.
std::int64_t RoundToCents(double amount)
{
    if (!std::isfinite(amount))
        throw EAmountOutOfRange();
    const platform::TReal cents = platform::RoundToIntegral(platform::TReal{amount} * 100.0);
    if (platform::Abs(cents) > platform::RealFromInt64(LargestCents))
        throw EAmountOutOfRange();
    return platform::RoundToInt64(cents);
}

// The cents right-aligned in the field: every digit gives its numeral and the unit of its
// position, zeros included.
TCodedText SpellField(std::string_view digits)
{
    static constexpr TCodedText Units(FieldUnits);
    TCodedText text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A digit's index is its value.
        text.AppendCode(static_cast<char>(digits[i] - '0'));
        text.AppendCode(Units.View()[FieldWidth - digits.size() + i]);
    }
    return text;
}

// Non-overlapping, left to right; inserted text is not scanned again. No replacement is
// longer than what it replaces, so the text is rewritten in place: the part still to be
// scanned lies beyond the part already written.
void ReplaceAll(TCodedText& text, const TCodedText& oldText, const TCodedText& replacement)
{
    const std::string_view view = text.View(), old = oldText.View();
    std::size_t found = view.find(old);
    if (found == std::string_view::npos)
        return;
    char* const data = text.Data();
    std::size_t written = found;
    do {
        for (const char code : replacement.View())
            data[written++] = code;
        const std::size_t rest = found + old.size();
        found = view.find(old, rest);
        const std::size_t end = found == std::string_view::npos ? view.size() : found;
        for (std::size_t at = rest; at < end; ++at)
            data[written++] = data[at];
    } while (found != std::string_view::npos);
    text.Resize(written);
}

// The rules drop the 零 between 亿 and a 仟 when the whole 万 group between them is zero:
// 肆亿叁仟元 would read as 肆亿叁仟万元. The 零 goes back after 亿.
void KeepZeroAfterYi(TCodedText& text, std::int64_t cents)
{
    const std::int64_t yuan = cents / 100;
    const bool zeroGroupBeforeThousands =
        yuan >= 100'000'000 && yuan / 10'000 % 10'000 == 0 && yuan / 1'000 % 10 != 0;
    const std::size_t yi = text.View().find(TCodedText::Code(Yi));
    if (zeroGroupBeforeThousands && yi != std::string_view::npos)
        text.Insert(yi + 1, ZeroNumeral);
}

void Tidy(TCodedText& text)
{
    for (const auto& [old, replacement] : CodedRules)
        ReplaceAll(text, old, replacement);
    const bool noCents = text.View().find(NoCents.View()) != std::string_view::npos;
    ReplaceAll(text, NoDimes, noCents ? Exact : Zero);
    ReplaceAll(text, NoCents, TCodedText());
}

void AppendUtf8(std::string& out, const TCodedText& text)
{
    std::size_t at = out.size();
    out.resize(at + Utf8Width * text.View().size());
    for (const char code : text.View())
        for (std::size_t k = 0; k < Utf8Width; ++k)
            out[at++] = CharactersUtf8[Utf8Width * static_cast<std::size_t>(code) + k];
}

constinit thread_local std::uint64_t TidyingCount = 0;

// The tidied text of the cents. No rule matches a non-zero numeral, nor does the mend after
// 亿 look at one: the tidied text depends on the digits only through which of them are zero,
// and holds the non-zero numerals in their order. So the tidied text of each pattern of zero
// digits is kept, and an amount of a known pattern puts its own numerals into a copy. The
// command line's lines of 1234.56*3+N take 1 550 fewer instructions each for it (10 550 to
// 9 000), and upcase_bench writes a full field of a known pattern in about a tenth of the
// time it takes for a new one.
TCodedText TidiedField(std::int64_t magnitude)
{
    std::array<char, FieldWidth> digits{};
    const char* const end = std::to_chars(digits.data(), digits.data() + FieldWidth, magnitude).ptr;
    const std::string_view field(digits.data(), static_cast<std::size_t>(end - digits.data()));
    std::uint32_t pattern = 1;  // a leading 1 marks the length
    for (const char digit : field)
        pattern = pattern << 1 | (digit != '0');

    struct TKnownPattern {
        std::uint32_t Pattern = 0;
        TCodedText Tidied;
    };
    constinit thread_local std::array<TKnownPattern, 256> known{};
    TKnownPattern& entry = known[(pattern * 2654435761U) >> 24];
    if (entry.Pattern != pattern) {
        ++TidyingCount;
        entry.Tidied = SpellField(field);
        Tidy(entry.Tidied);
        KeepZeroAfterYi(entry.Tidied, magnitude);
        entry.Pattern = pattern;
    }
    TCodedText text = entry.Tidied;
    char* code = text.Data();
    for (const char digit : field)
        if (digit != '0') {
            while (*code == 0 || *code > 9)  // to the next non-zero numeral
                ++code;
            *code++ = static_cast<char>(digit - '0');
        }
    return text;
}

}  // namespace

EAmountOutOfRange::EAmountOutOfRange()
    : Exception("金额超出范围，无法写成大写。能写成大写的金额最大为 9999999999999.99 元。")
{
}

std::string AmountToUpCase(double amount) { return CentsToUpCase(RoundToCents(amount)); }

std::uint64_t UpCaseTidyingCount() { return TidyingCount; }

std::string CentsToUpCase(std::int64_t cents)
{
    if (cents > LargestCents || cents < -LargestCents)
        throw EAmountOutOfRange();
    // Nothing left after tidying would leave a blank on a bill.
    if (cents == 0)
        return std::string(ZeroAmount);
    std::string result(cents < 0 ? Negative : "");
    AppendUtf8(result, TidiedField(cents < 0 ? -cents : cents));
    return result;
}

}  // namespace calculator
