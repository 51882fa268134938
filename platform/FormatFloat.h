#pragma once
// The general number format of the engine's display texts ("%.10g" for 10 digits), with the
// count of significant digits as a parameter. Number text never passes through the C locale: the
// decimal separator is the process-wide one at the time of formatting.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace platform {

// `value` with `significantDigits` (1 to 18; others are clamped) significant digits:
// "INF" / "NAN" (with "-" when the sign bit is set), "0", plain notation when the rounded
// value has from −3 to significantDigits digits before the point, else scientific with an
// exponent of at least 3 digits ("1.23456789E010", "9E-005").
std::string FormatGeneral(TReal value, int significantDigits);

// The "0.00" format of the amount the calculator shows: at least one integer digit, two decimals,
// no grouping, "-" before a negative value that does not round to zero. Rounds half away from zero
// on the value's 18 significant decimal digits, which give back any decimal text of up to 18 digits
// that the value was read from: 2.675 gives 2.68. From 10^18 on, 15 significant digits with
// an exponent of as few digits as it needs: 1E20.
std::string FormatTwoDecimals(TReal value);

// FormatTwoDecimals of the value first rounded to `significantDigits` (1 to 18) significant
// digits as FormatGeneral rounds it: for a finite value the text of
// FormatTwoDecimals(TextToExtended(FormatGeneral(value, significantDigits))), without the
// way through a text. A value that is not finite gives FormatTwoDecimals(value).
std::string FormatTwoDecimals(TReal value, int significantDigits);

// How many values this thread has formatted whose digits took the long way, the arbitrary
// precision of LeadingDigits, being outside the magnitudes from 2^-6 up to 10^18 that the
// 128-bit integers cover.
std::uint64_t LongExpansionCount();

// The whole number of cents a text of FormatTwoDecimals stands for; nothing for a text with an
// exponent, or one of more cents than a 64-bit integer holds.
std::optional<std::int64_t> TwoDecimalsCents(std::string_view text);

}  // namespace platform
