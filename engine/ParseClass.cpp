/*
 * Builds the expression words and supplies the routines they run. Constant-like words copy a value
 * through their first argument slot, and string functions apply a two-text routine to their
 * argument words' texts. String comparison operators pick that routine from a table by name. Names
 * are lowered over A-Z, value texts are parsed or left as NaN, and string literals lose their
 * enclosing quotes.
 */
#include "engine/ParseClass.h"

#include <algorithm>
#include <utility>

#include "engine/ParseExpr.h"
#include "platform/NumberText.h"

namespace {

double ValueOfText(std::string_view valueText)
{
    // Empty text, as TGeneratedVariable passes, gives the negative NaN that marks an unassigned
    // value.
    return valueText.empty() ? NegativeNaN : platform::TextToFloat(valueText);
}

std::string_view Unquoted(std::string_view literal)
{
    // A lone quote is both the first and the last character, so "'" gives an empty text and "'ab'"
    // gives "ab"; text not quoted at both ends stays as written.
    if (!literal.empty() && literal.front() == '\'' && literal.back() == '\'')
        return literal.size() < 2 ? std::string_view() : literal.substr(1, literal.size() - 2);
    return literal;
}

TStringRoutine ComparisonFor(std::string_view operatorName)
{
    static constexpr std::pair<std::string_view, TStringRoutine> comparisons[] = {
        {"=", StringEqual},        {">", StringGreater},
        {"<", StringLess},         {">=", StringGreaterOrEqual},
        {"<=", StringLessOrEqual}, {"<>", StringNotEqual},
        {"in", StringIn},
    };
    for (const auto& [name, routine] : comparisons)
        if (name == operatorName)
            return routine;
    // Any other name ends the construction of a TLogicalStringOper with this exception.
    throw EParserException(std::string(operatorName) + " is not a valid string operand");
}

double Truth(bool value) { return value ? 1.0 : 0.0; }

}  // namespace

void RaiseMathError(std::string_view detail)
{
    throw EParserException("Error in math expression: " + std::string(detail));
}

std::string LowerCase(std::string_view text)
{
    std::string lowered(text.size(), '\0');
    std::ranges::transform(text, lowered.begin(), LowerAZ);
    return lowered;
}

// Name is lowered over A-Z only, so "PI" and "pi" give the same Name, while bytes from 0x80 stay
// unchanged.
TExprWord::TExprWord(std::string_view name, TEvalRoutine routine)
    : Name(LowerCase(name)), EvalRoutine(routine)
{
}

TDoubleConstant::TDoubleConstant(std::string_view name, std::string_view valueText)
    : TExprWord(name, CopyValueRoutine), Value(ValueOfText(valueText))
{
}

TDoubleConstant::TDoubleConstant(std::string_view name, double value)
    : TExprWord(name, CopyValueRoutine), Value(value)
{
}

TConstant::TConstant(std::string_view name, std::string description, double value)
    : TDoubleConstant(name, value), Description(std::move(description))
{
}

TGeneratedVariable::TGeneratedVariable(std::string_view name) : TDoubleConstant(name, "") {}

// Name keeps the quotes and is lowered, while Text keeps the literal's own case, so "'AB'" reads
// back as "AB".
TStringConstant::TStringConstant(std::string_view literal)
    : TExprWord(literal, CopyValueRoutine), Text(Unquoted(literal))
{
}

TFunction::TFunction(std::string_view name, std::string description, TEvalRoutine routine,
                     int argCount)
    : TFunction(name, std::move(description), routine, argCount, false, 0, TStoring::No)
{
}

TFunction::TFunction(std::string_view name, TEvalRoutine routine, int argCount, bool operatorFlag,
                     int priority, TStoring storing)
    : TFunction(name, std::string(), routine, argCount, operatorFlag, priority, storing)
{
}

TFunction::TFunction(std::string_view name, std::string description, TEvalRoutine routine,
                     int argCount, bool operatorFlag, int priority, TStoring storing)
    : TExprWord(name, routine), OperatorFlag(operatorFlag), Priority(priority), ArgCount(argCount),
      Description(std::move(description)), Storing(storing)
{
    // Every delegating constructor reaches this check; 7 arguments, one above MaxArgs, throw
    // because a record has only MaxArgs slots.
    if (argCount > MaxArgs)
        throw EParserException("Too many arguments");
}

// With an argument count of 0, the word gets no child records when linked; its routine reads the
// argument words' texts at each run.
TSimpleStringFunction::TSimpleStringFunction(std::string_view name, std::string description,
                                             TStringRoutine stringRoutine,
                                             const TExprWord* firstArg, const TExprWord* secondArg)
    : TFunction(name, std::move(description), StringFunctionRoutine, 0),
      StringRoutine(stringRoutine), FirstArg(firstArg), SecondArg(secondArg)
{
}

bool TSimpleStringFunction::IsVarying() const
{
    // An absent second word counts as not varying.
    return (FirstArg && FirstArg->IsVarying()) || (SecondArg && SecondArg->IsVarying());
}

TLogicalStringOper::TLogicalStringOper(std::string_view operatorName, const TExprWord* left,
                                       const TExprWord* right)
    : TSimpleStringFunction(operatorName, std::string(), ComparisonFor(operatorName), left, right)
{
}

void CopyValueRoutine(TExprRecord* Rec) { Rec->Result = *Rec->Args[0]; }

// Only the routine pointer decides, so string literals, built with CopyValueRoutine, count as
// constant words too.
bool IsConstantWord(const TExprWord* word) { return word->EvalRoutine == CopyValueRoutine; }

void StringFunctionRoutine(TExprRecord* Rec)
{
    const auto& function = static_cast<const TSimpleStringFunction&>(*Rec->Word);
    // Without a second word, the routine gets an empty text.
    const std::string_view second = function.SecondArg ? function.SecondArg->GetTextValue() : "";
    Rec->Result = function.StringRoutine(function.FirstArg->GetTextValue(), second);
}

double StringEqual(std::string_view first, std::string_view second)
{
    return Truth(first == second);
}

double StringGreater(std::string_view first, std::string_view second)
{
    return Truth(first > second);
}

double StringLess(std::string_view first, std::string_view second) { return Truth(first < second); }

double StringGreaterOrEqual(std::string_view first, std::string_view second)
{
    return Truth(first >= second);
}

double StringLessOrEqual(std::string_view first, std::string_view second)
{
    return Truth(first <= second);
}

double StringNotEqual(std::string_view first, std::string_view second)
{
    return Truth(first != second);
}

double StringIn(std::string_view first, std::string_view second)
{
    // Example: "b" in "a,b" compares "a", drops "a,", then compares "b" with no comma left and
    // returns 1. Pieces are not trimmed, so "b" does not match " b", and an empty second matches
    // only an empty first.
    for (;;) {
        const std::size_t comma = second.find(',');
        if (second.substr(0, comma) == first)
            return 1.0;
        if (comma == std::string_view::npos)
            return 0.0;
        second.remove_prefix(comma + 1);
    }
}
