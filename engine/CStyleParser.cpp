/*
 * Switches the parser's operators between the standard words and C-like symbols. Factorial,
 * percentage and remainder move between word and symbol forms as the symbols change hands.
 * BuildVocabulary builds the inherited vocabulary and then switches it to C style. SetCStyle
 * tracks the dialect in force in FCStyle and runs only the replacement set that leads away from
 * it.
 */
#include "engine/CStyleParser.h"

#include <memory>

#include "engine/OperatorPriorities.h"
#include "engine/StandardRoutines.h"

namespace {

namespace priority = engine::priority;
// Passed where a constructor takes the operator flag, so the word is used as an operator rather
// than called as a named function.
constexpr bool Operator = true;
// Marks assignment, whose result is stored into its first operand.
constexpr TStoring Stores = TStoring::IntoFirstOperand;

}  // namespace

TCStyleParser::TCStyleParser(TConstruction construction) : TExpressionParser(construction) {}

void TCStyleParser::BuildVocabulary()
{
    // The switch below replaces words of the standard vocabulary, so the inherited build must come
    // first.
    TExpressionParser::BuildVocabulary();
    SetCStyle(true);
}

void TCStyleParser::SetCStyle(bool on)
{
    // The steps of a switch expect the other dialect's words: run on the dialect in force,
    // they would stop part way at a word of the wrong shape.
    if (on == FCStyle)
        return;
    FCStyle = on;
    if (on)
        ReplaceStandardWords();
    else
        ReplaceCStyleWords();
}

// Each new text is free when its word comes in: "==" takes "=" before ":=" becomes "=", and
// "!" becomes "fact" before "not" becomes "!".
void TCStyleParser::ReplaceStandardWords()
{
    using namespace engine::routines;
    ReplaceWord("!", std::make_unique<TFunction>("fact", "factorial", Factorial, 1));
    // In C style "div" stays a word but becomes a two-argument function with a description instead
    // of an operator; the reverse switch makes it a multiplicative operator again.
    ReplaceWord("div", std::make_unique<TFunction>("div", "integer division", IntegerQuotient, 2));
    // The percentage leaves "%" for the function "perc" before "mod" claims "%" as the remainder
    // operator on the next step.
    ReplaceWord("%", std::make_unique<TFunction>("perc", "percentage", Percent, 1));
    ReplaceWord("mod", std::make_unique<TFunction>("%", IntegerRemainder, 2, Operator,
                                                   priority::Multiplicative));
    ReplaceWord("or", std::make_unique<TBooleanFunction>("||", Or, 2, Operator, priority::Logical));
    ReplaceWord("and",
                std::make_unique<TBooleanFunction>("&&", And, 2, Operator, priority::Logical));
    ReplaceWord("=",
                std::make_unique<TBooleanFunction>("==", Equal, 2, Operator, priority::Comparison));
    ReplaceWord(
        ":=", std::make_unique<TFunction>("=", Assign, 2, Operator, priority::Assignment, Stores));
    ReplaceWord("<>", std::make_unique<TBooleanFunction>("!=", NotEqual, 2, Operator,
                                                         priority::Comparison));
    ReplaceWord("not",
                std::make_unique<TBooleanFunction>("!", Not, 1, Operator, priority::Negation));
}

// The same in reverse: "!" becomes "not" before "fact" becomes "!", and "=" becomes ":="
// before "==" becomes "=".
void TCStyleParser::ReplaceCStyleWords()
{
    using namespace engine::routines;
    ReplaceWord("!",
                std::make_unique<TBooleanFunction>("not", Not, 1, Operator, priority::Negation));
    // By this point "!" has become "not", so factorial can take "!" back as a unary operator.
    ReplaceWord("fact", std::make_unique<TFunction>("!", Factorial, 1, Operator, priority::Unary));
    ReplaceWord("div", std::make_unique<TFunction>("div", IntegerQuotient, 2, Operator,
                                                   priority::Multiplicative));
    ReplaceWord("%", std::make_unique<TFunction>("mod", IntegerRemainder, 2, Operator,
                                                 priority::Multiplicative));
    // Runs after "%" became "mod" above, so the percentage can take "%" back as a unary operator.
    ReplaceWord("perc", std::make_unique<TFunction>("%", Percent, 1, Operator, priority::Unary));
    ReplaceWord("||", std::make_unique<TBooleanFunction>("or", Or, 2, Operator, priority::Logical));
    ReplaceWord("&&",
                std::make_unique<TBooleanFunction>("and", And, 2, Operator, priority::Logical));
    ReplaceWord(
        "=", std::make_unique<TFunction>(":=", Assign, 2, Operator, priority::Assignment, Stores));
    ReplaceWord("==",
                std::make_unique<TBooleanFunction>("=", Equal, 2, Operator, priority::Comparison));
    ReplaceWord("!=", std::make_unique<TBooleanFunction>("<>", NotEqual, 2, Operator,
                                                         priority::Comparison));
}
