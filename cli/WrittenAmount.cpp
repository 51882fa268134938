#include "WrittenAmount.h"

#include "platform/LocaleSeparators.h"

#include <algorithm>
#include <optional>

namespace cli {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SkipPrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool SkipCurrencySign(std::string_view& text)
{
    return SkipPrefix(text, "¥") || SkipPrefix(text, "￥");
}

// Whether a sign was skipped; a minus makes the amount negative.
bool SkipSign(std::string_view& text, bool& negative)
{
    if (!text.starts_with('-') && !text.starts_with('+'))
        return false;
    negative = text.front() == '-';
    text.remove_prefix(1);
    return true;
}

// The integer digits without their thousands separators. Separators, if any, stand between
// groups of three digits with one to three digits before the first; nothing where they do
// not, or where anything else than a digit stands.
std::optional<std::string> UngroupedDigits(std::string_view integer, char separator)
{
    std::string digits;
    std::size_t groupLength = 0;
    bool grouped = false;
    for (const char c : integer) {
        if (c == separator) {
            if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3))
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else if (IsDigit(c)) {
            digits += c;
            ++groupLength;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && groupLength != 3)
        return std::nullopt;
    return digits;
}

// The point under a decimal comma, else the comma.
char ThousandsSeparator(char decimalSeparator) { return decimalSeparator == ',' ? '.' : ','; }

}  // namespace

std::string WrittenAmountTwoDecimals(std::string_view amount)
{
    std::string_view rest = amount;
    bool negative = false;
    if (SkipSign(rest, negative))
        SkipCurrencySign(rest);
    else if (SkipCurrencySign(rest))
        SkipSign(rest, negative);
    if (rest.ends_with("元"))
        rest.remove_suffix(std::string_view("元").size());

    const char decimalSeparator = platform::DecimalSeparator();
    const std::size_t point = rest.find(decimalSeparator);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
    const std::optional<std::string> integer =
        UngroupedDigits(rest.substr(0, point), ThousandsSeparator(decimalSeparator));
    const std::string quoted(amount);
    if (!integer || !std::ranges::all_of(decimals, IsDigit) ||
        (integer->empty() && decimals.empty()))
        throw EWrittenAmountError("无法读取金额“" + quoted + "” / cannot read the amount \"" +
                                  quoted + "\"");
    if (decimals.size() > 2)
        throw EWrittenAmountError("金额“" + quoted + "”多于两位小数 / the amount \"" + quoted +
                                  "\" has more than two decimals");

    std::string yuan = "0" + *integer;  // without its leading zeros, but at least one digit
    yuan.erase(0, std::min(yuan.find_first_not_of('0'), yuan.size() - 1));
    const std::string cents = std::string(decimals) + std::string(2 - decimals.size(), '0');
    const bool zero = yuan == "0" && cents == "00";
    return (negative && !zero ? "-" : "") + yuan + decimalSeparator + cents;
}

}  // namespace cli
