#pragma once
// Amounts as accountants write them beside an uppercase amount: ¥1,234.50, or ￥1.234,50元
// under a decimal comma.
#include "platform/Exceptions.h"

#include <string>
#include <string_view>

namespace cli {

// An amount in none of the accepted forms; the message names it.
class EWrittenAmountError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The amount as the reader writes two decimals: "-" before an amount below zero, the integer
// digits without grouping or leading zeros, the locale's decimal separator, two decimals.
// Accepted: a sign and ¥ or ￥ (either first, each optional), digits grouped by three with the
// thousands separator (the point under a decimal comma, else the comma) or not grouped, at
// most two decimals after the locale's decimal separator, and 元 after it. Nothing is rounded:
// a third decimal throws, as does any other form.
std::string WrittenAmountTwoDecimals(std::string_view amount);

}  // namespace cli
