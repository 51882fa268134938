#pragma once
// Uppercase amounts read back into cents: the forms that the rules for filling in bills
// allow, and the texts AmountToUpCase writes.
#include "platform/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace calculator {

// A text that is not an uppercase amount; the message names the first offending character.
class EUpCaseTextError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The cents of a UTF-8 uppercase amount. Accepted: an optional 人民币 before it, 负 for a
// negative amount, 元 or 圆, 整 or 正 after 元 (required there) or after 角 (optional), 拾 for
// 壹拾 at the head, and a 零 wherever a gap of zero digits needs one; where the gap takes in
// the 亿, 万 or 元 digit and ends before a 仟 or 角 digit, the 零 may be left out. 零元整 is
// zero. The traditional forms (貳 參 陸 萬 億 圓 幣 負) may stand for the simplified ones,
// mixed or not. Anything else throws: text that is not UTF-8, a character of no uppercase
// amount wherever it stands, else the first character out of place.
std::int64_t UpCaseToCents(std::string_view text);

// The cents as two decimals after the locale's decimal separator, "-" before an amount below
// zero, as the reader writes what it read (-123456 gives -1234.56).
std::string CentsToTwoDecimals(std::int64_t cents);

}  // namespace calculator
