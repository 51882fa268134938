/*
 * Implements the standard parser's store of compiled expressions and the display of results.
 * AddExpression compiles each new text once and keeps the chain in Expressions, where later calls
 * find it regardless of case. ExpressionValue runs a stored chain, and FormatResult shows the
 * result of a truth-value expression as True or False when it lies near 1 or 0.
 */
#include "engine/ExpressionParser.h"

#include <cmath>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/Real.h"

namespace {

constexpr int DisplayDigits = 10;

// The windows of the truth values, compared in extended precision with the nearest extended
// values of 0.1, 0.9 and 1.1.
constexpr platform::TReal OneTenth = platform::RealFromParts(0xCCCCCCCCCCCCCCCD, -67);
constexpr platform::TReal NineTenths = platform::RealFromParts(0xE666666666666666, -64);
constexpr platform::TReal ElevenTenths = platform::RealFromParts(0x8CCCCCCCCCCCCCCD, -63);

}  // namespace

TExpressionParser::TExpressionParser(TConstruction construction)
    : TCustomExpressionParser(construction)
{
}

// The inherited order: the words first, then the compiled expressions (freeing a record
// never touches its word).
TExpressionParser::~TExpressionParser()
{
    Vocabulary.DisposeAll();
    Constants.DisposeAll();
    ClearExpressions();
}

void TExpressionParser::RelinkWord(TExprWord* oldWord, TExprWord* newWord)
{
    CheckReplacement(oldWord, newWord);
    for (const TExpressionEntry& entry : Expressions.Entries())
        RelinkChain(entry.Expression.get(), oldWord, newWord);
}

std::string TExpressionParser::CurrentExpressionText() const
{
    return Expressions.Items(CurrentIndex).Text;
}

int TExpressionParser::AddExpression(std::string_view text)
{
    // CurrentExpression is left as it was; only CurrentIndex becomes -1.
    if (text.empty())
        return CurrentIndex = -1;
    int index = Expressions.IndexOf(text);
    if (index < 0) {
        // Compile leaves the new chain in CurrentExpression; std::exchange takes it out so the
        // list becomes its owner.
        Compile(text);
        index = Expressions.Add(text, TChainPtr(std::exchange(CurrentExpression, nullptr)));
    }
    // On both paths the current expression points into the list's entry, which keeps owning the
    // chain.
    CurrentExpression = Expressions.Items(index).Expression.get();
    return CurrentIndex = index;
}

void TExpressionParser::ClearExpressions()
{
    Expressions.Clear();
    CurrentIndex = -1;
    CurrentExpression = nullptr;
}

std::string TExpressionParser::ExpressionText(int index)
{
    // The value is computed first; with a negative index it is not-a-number, and the chain checked
    // for a truth-value ending is the current expression.
    const double value = ExpressionValue(index);
    const TExprRecord* chain =
        index < 0 ? CurrentExpression : Expressions.Items(index).Expression.get();
    return FormatResult(value, EndsInBoolean(chain), DisplayDigits);
}

std::string TExpressionParser::FormatResult(double value, bool isBoolean, int significantDigits)
{
    if (isBoolean) {
        // Comparing not-a-number with the windows below is an invalid operation.
        if (std::isnan(value))
            throw platform::EInvalidOp();
        // Widening to extended precision makes the comparisons use the extended windows: 0.95 lies
        // between 0.9 and 1.1 and shows "True", while 0.5 falls in neither window and is printed
        // as a number.
        const platform::TReal truth = value;
        if (truth > -OneTenth && truth < OneTenth)
            return "False";
        if (truth > NineTenths && truth < ElevenTenths)
            return "True";
    }
    return platform::FormatGeneral(value, significantDigits);
}
