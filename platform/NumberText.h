#pragma once
// Number literals to numbers, without the C locale. The readers throw platform::EConvertError
// with the messages the user sees.
#include <cstdint>
#include <string_view>

#include "platform/Real.h"

namespace platform {

// Decimal text to the nearest double: an optional sign, digits with at most one decimal
// separator and at least one digit, and an optional exponent (e or E, an optional sign,
// digits). "1.", ".5" and "2.5e-3" are numbers; "2e", "." and "1e400" (beyond the double
// range) are not. A value too small for a double becomes zero.
// Error: "'%s' is not a valid floating point value".
double TextToFloat(std::string_view text, char decimalSeparator);
// The same with the process-wide separator (DecimalSeparator()).
double TextToFloat(std::string_view text);

// The same forms, with the process-wide separator, to the nearest extended-precision value,
// as the calculator reads back a number it has shown: "1.23456789E010", "-0.13". Beyond the
// extended range: the same error.
TReal TextToExtended(std::string_view text);

// A hexadecimal literal: one prefix character followed by hexadecimal digits, at most 8 of
// them significant (leading zeros do not count), read as a 32-bit two's-complement value.
// Error: "'%s' is not a valid integer value", with the whole literal.
std::int32_t HexLiteralToInt(std::string_view literal);

}  // namespace platform
