#pragma once
// The forms an amount may be copied in, as accountants write it on bills: the uppercase with
// 人民币 before it, the two decimals grouped by thousands behind ¥.
#include <string>
#include <string_view>

namespace calculator {

// 人民币 before the uppercase amount; nothing stays nothing.
std::string WithRenminbi(std::string_view upCase);

// The two decimals (an optional "-", digits, the decimal separator, two digits) grouped by
// three with the thousands separator, "," or "." under a decimal comma, and ¥ before the first
// digit, where the bills' rules want it, so a minus stands before ¥: 1234.50 gives ¥1,234.50,
// -1234.50 gives -¥1,234.50. A text of any other shape stays as it is.
std::string WithYuanSign(std::string_view twoDecimals, char decimalSeparator);

}  // namespace calculator
