#pragma once
// Chinese input methods type the ASCII punctuation, digits and letters in their full-width
// forms, and a few signs of their own (。 for the decimal mark, × and ÷, ￥ before an amount);
// the expression language knows only the ASCII ones.
#include <string>
#include <string_view>

namespace calculator {

// The UTF-8 text as the engine reads it:
// - each full-width form U+FF01 to U+FF5E becomes its ASCII counterpart U+0021 to U+007E;
// - 。 and ． become the decimal mark where a digit follows (． is a full stop elsewhere);
// - × and ÷ become * and /, the minus sign U+2212 becomes -;
// - ￥, ¥ and ＄ directly before a number are left out (the amount is the number; the ASCII $
//   stays the hexadecimal prefix), ＄ elsewhere becomes $;
// - the ideographic space U+3000 and the no-break space U+00A0 become spaces.
// Everything else, invalid bytes included, is kept as it is.
std::string NarrowTypedForms(std::string_view text, char decimalMark);

}  // namespace calculator
