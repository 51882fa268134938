#pragma once
// Chinese input methods type the ASCII punctuation, digits and letters in their full-width
// forms; the expression language knows only the ASCII ones.
#include <string>
#include <string_view>

namespace calculator {

// The UTF-8 text with each full-width form U+FF01 to U+FF5E replaced by its ASCII
// counterpart U+0021 to U+007E, and the ideographic space U+3000 by a space. Everything
// else, invalid bytes included, is kept as it is.
std::string NarrowFullWidth(std::string_view text);

}  // namespace calculator
