#pragma once
// Which word may stand beside which: the rules that the syntax check applies to every word
// and its neighbours, as one table.
#include <string_view>

#include "engine/ParseClass.h"

namespace engine {

// What the rules tell words apart by; a word may be of several classes, or of none.
enum TWordClass : unsigned {
    wcAbsent = 1,       // no word: before the first word or after the last
    wcOperand = 2,      // a constant word: a literal, a named constant or a variable
    wcUnknownName = 4,  // a name that the vocabulary did not know
    wcForeign = 8,      // a character beyond ASCII, taken for an unknown name
    wcLeftBracket = 16,
    wcRightBracket = 32,
};

enum class TNeighbourSide { Before, Next };

// Whose name heads the message, if anyone's.
enum class TNamedWord { Nobody, Word, Neighbour };

// A word of a class in Word may not have a neighbour of a class in Neighbour on that side.
struct TNeighbourRule {
    std::string_view Example;  // a text that breaks this rule and no rule above it
    unsigned Word;
    TNeighbourSide Side;
    unsigned Neighbour;
    TNamedWord Named;
    std::string_view Text;  // the message, after the name
};

// Checked in this order at each word from the left, so that the leftmost offending word, and
// then the first rule it breaks, decide the message.
inline constexpr TNeighbourRule NeighbourRules[] = {
    {"\xE2\x82\xAC 5", wcForeign, TNeighbourSide::Next, wcOperand, TNamedWord::Word,
     " is an unknown character"},
    {"5 \xE2\x82\xAC", wcOperand, TNeighbourSide::Next, wcForeign, TNamedWord::Neighbour,
     " is an unknown character"},
    {"2 3", wcOperand, TNeighbourSide::Next, wcOperand, TNamedWord::Word,
     " two space limited variables/constants"},
    {"foo(1)", wcUnknownName, TNeighbourSide::Next, wcLeftBracket, TNamedWord::Word,
     " is an unknown function"},
    {"()", wcLeftBracket, TNeighbourSide::Next, wcRightBracket | wcAbsent, TNamedWord::Nobody,
     "Empty brackets ()"},
    {"(1)(2)", wcRightBracket, TNeighbourSide::Next, wcLeftBracket, TNamedWord::Nobody,
     "Missing operand between )("},
    {"(1)2", wcRightBracket, TNeighbourSide::Next, wcOperand, TNamedWord::Nobody,
     "Missing operand between ) and constant/variable"},
    {"2(1)", wcLeftBracket, TNeighbourSide::Before, wcOperand, TNamedWord::Nobody,
     "Missing operand between constant/variable and ("},
};

// Raises the error of the first rule that the word and its neighbours break; a neighbour
// that does not exist is null.
void CheckNeighbours(const TExprWord* before, const TExprWord* word, const TExprWord* next);

}  // namespace engine
