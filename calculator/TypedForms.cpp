#include "TypedForms.h"

#include <algorithm>
#include <array>

namespace calculator {
namespace {

// What a typed form reads as, by its UTF-8 bytes.
enum class TReading { Kept, Ascii, DecimalMarkBeforeDigit, LeftOutBeforeNumber };

struct TTypedForm {
    std::string_view Bytes;
    TReading Reading;
    char Ascii;  // for Ascii, and where the form is not before a digit or a number
};

constexpr std::array<TTypedForm, 10> SpecialForms = {{
    {"\xE3\x80\x82", TReading::DecimalMarkBeforeDigit, 0},    // 。 U+3002
    {"\xEF\xBC\x8E", TReading::DecimalMarkBeforeDigit, '.'},  // ． U+FF0E
    {"\xC3\x97", TReading::Ascii, '*'},                       // × U+00D7
    {"\xC3\xB7", TReading::Ascii, '/'},                       // ÷ U+00F7
    {"\xE2\x88\x92", TReading::Ascii, '-'},                   // − U+2212
    {"\xEF\xBF\xA5", TReading::LeftOutBeforeNumber, 0},       // ￥ U+FFE5
    {"\xC2\xA5", TReading::LeftOutBeforeNumber, 0},           // ¥ U+00A5
    {"\xEF\xBC\x84", TReading::LeftOutBeforeNumber, '$'},     // ＄ U+FF04
    {"\xE3\x80\x80", TReading::Ascii, ' '},                   // U+3000
    {"\xC2\xA0", TReading::Ascii, ' '},                       // U+00A0
}};

struct TForm {
    TTypedForm Form;
    std::size_t Length;  // bytes of the text it covers, 1 for any byte it does not know
};

// The typed form at the start of the text. U+FF01 to U+FF3F are EF BC 81 to EF BC BF,
// U+FF40 to U+FF5E are EF BD 80 to EF BD 9E.
TForm FormAt(std::string_view text)
{
    for (const TTypedForm& form : SpecialForms)
        if (text.starts_with(form.Bytes))
            return {form, form.Bytes.size()};
    if (text.size() >= 3 && text[0] == '\xEF') {
        const auto lead = static_cast<unsigned char>(text[1]);
        const auto last = static_cast<unsigned char>(text[2]);
        if (lead == 0xBC && last >= 0x81 && last <= 0xBF)
            return {{{}, TReading::Ascii, static_cast<char>(last - 0x81 + '!')}, 3};
        if (lead == 0xBD && last >= 0x80 && last <= 0x9E)
            return {{{}, TReading::Ascii, static_cast<char>(last - 0x80 + '`')}, 3};
    }
    return {{{}, TReading::Kept, 0}, text.empty() ? 0u : 1u};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithDigit(std::string_view text)
{
    const TForm form = FormAt(text);
    return form.Form.Reading == TReading::Ascii ? IsDigit(form.Form.Ascii)
                                                : !text.empty() && IsDigit(text.front());
}

// A digit, or a decimal mark (as typed) with a digit after it.
bool StartsWithNumber(std::string_view text, char decimalMark)
{
    if (StartsWithDigit(text))
        return true;
    const TForm form = FormAt(text);
    const bool mark = form.Form.Reading == TReading::DecimalMarkBeforeDigit ||
                      (form.Form.Reading == TReading::Ascii && form.Form.Ascii == decimalMark) ||
                      (form.Form.Reading == TReading::Kept && text.front() == decimalMark);
    return mark && StartsWithDigit(text.substr(form.Length));
}

// What the typed form reads as, given the text that follows it.
std::string_view ReadAs(const TTypedForm& form, std::string_view typed, std::string_view rest,
                        const char& decimalMark)
{
    if (form.Reading == TReading::DecimalMarkBeforeDigit && StartsWithDigit(rest))
        return {&decimalMark, 1};
    if (form.Reading == TReading::LeftOutBeforeNumber && StartsWithNumber(rest, decimalMark))
        return {};  // the amount is the number after it
    if (form.Ascii)
        return {&form.Ascii, 1};
    return typed;
}

}  // namespace

std::string NarrowTypedForms(std::string_view text, char decimalMark)
{
    // Every form read anew begins with a byte above 0x7F.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    std::string narrowed;
    narrowed.reserve(text.size());
    while (!text.empty()) {
        const auto [form, length] = FormAt(text);
        const std::string_view rest = text.substr(length);
        narrowed += ReadAs(form, text.substr(0, length), rest, decimalMark);
        text = rest;
    }
    return narrowed;
}

}  // namespace calculator
