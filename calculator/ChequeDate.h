#pragma once
// The date of a bill in uppercase, as the banks' rules for filling in bills ask: the year digit
// by digit, and a 零 or 壹 before a month or day where an altered date could otherwise be
// passed off (零壹月, 零壹拾月, 零贰拾日, 壹拾伍日).
#include <string>
#include <string_view>

#include "platform/Exceptions.h"

namespace calculator {

// A date that does not exist or cannot be read; the message names it.
class EChequeDateError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// 2026, 1, 15 gives 贰零贰陆年零壹月壹拾伍日. Years 1 to 9999 of the Gregorian calendar.
std::string ChequeDateText(int year, unsigned month, unsigned day);

// The same for a date written YYYY-MM-DD (2026-01-15).
std::string ChequeDateText(std::string_view isoDate);

}  // namespace calculator
