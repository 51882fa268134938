#pragma once
// The texts the command-line calculator writes for one calculation.
#include "calculator/Calculate.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Appends the two-decimal text, a TAB and the uppercase text; nothing for a failed
// calculation, so that a line holds either the whole result or nothing.
void AppendResultLine(std::string& line, const calculator::TCalculation& calculation);

// The report of a failed calculation, headed by its number: "3: <sentence> <details>".
std::string ReportLine(std::size_t number, const calculator::TCalculation& calculation);

// The details of a calculation refused for its length, and of one that ran out of memory.
std::string TooLongDetails(std::size_t maxLineBytes);
inline constexpr const char* OutOfMemoryDetails = "Out of memory";

// One JSON object in UTF-8, with only the keys that apply, in this order: expression, text,
// result, cents, uppercase, error {kind, message, details}. "cents" is the two-decimal result
// as a whole number of cents, free of the locale's separator, while a 64-bit integer holds
// it (below 92233720368547758.08). Bytes that are not UTF-8
// become U+FFFD. A refused line has no expression.
std::string JsonLine(std::optional<std::string_view> expression,
                     const calculator::TCalculation& calculation);

}  // namespace cli
