/*
 * Gives the two copy forms of an amount. WithRenminbi puts 人民币 before a non-empty uppercase text,
 * and WithYuanSign regroups a two-decimal text once its shape is checked.
 */
#include "CopyForms.h"

#include <algorithm>

namespace calculator {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, IsDigit);
}

}  // namespace

std::string WithRenminbi(std::string_view upCase)
{
    return upCase.empty() ? std::string() : "人民币" + std::string(upCase);
}

std::string WithYuanSign(std::string_view twoDecimals, char decimalSeparator)
{
    const bool negative = twoDecimals.starts_with('-');
    const std::string_view number = twoDecimals.substr(negative ? 1 : 0);
    const std::size_t separator = number.find(decimalSeparator);
    // The integer part must be non-empty digits, with exactly two digits after the separator, so
    // "0.5" or ".50" come back unchanged.
    if (separator == std::string_view::npos || !AllDigits(number.substr(0, separator)) ||
        number.size() - separator != 3 || !AllDigits(number.substr(separator + 1)))
        return std::string(twoDecimals);
    const char thousands = decimalSeparator == ',' ? '.' : ',';
    const std::string_view integer = number.substr(0, separator);
    std::string text = negative ? "-¥" : "¥";
    for (std::size_t k = 0; k < integer.size(); ++k) {
        // A separator goes before each digit that has a multiple of three digits from it to the
        // end: for 1234567 that is before 2 and before 5, giving 1,234,567.
        if (k > 0 && (integer.size() - k) % 3 == 0)
            text += thousands;
        text += integer[k];
    }
    return text += number.substr(separator);
}

}  // namespace calculator
