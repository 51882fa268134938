/*
 * Defines a parser dialect for engine tests: free operand callbacks that read a record's argument
 * pointers and write its Result, a vocabulary that ranks them, and a parser that keeps every
 * compiled chain with its text. AddExpression hands each chain the base compiles to FChains, so
 * Chain(i) and RelinkWord reach earlier expressions too, and ClearExpressions drops them all.
 * Evaluate compiles and then executes the current expression at once.
 */
#pragma once
// A small dialect for testing and measuring the engine core: brackets, the separator, four
// operator priorities, prefix signs, a prefix "not", a postfix "!", functions of one and two
// arguments, a varying function and a string function. It keeps every chain it compiles.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ParseExpr.h"
#include "platform/Real.h"

namespace testdialect {

// Arg widens an operand to TReal and Store narrows the result back, so the operators built on them
// compute in TReal rather than double.
inline platform::TReal Arg(const TExprRecord* Rec, int i) { return *Rec->Args[i]; }
inline void Store(TExprRecord* Rec, platform::TReal result)
{
    Rec->Result = platform::ToDouble(result);
}

inline void Add(TExprRecord* Rec) { Store(Rec, Arg(Rec, 0) + Arg(Rec, 1)); }
inline void Subtract(TExprRecord* Rec) { Store(Rec, Arg(Rec, 0) - Arg(Rec, 1)); }
inline void Multiply(TExprRecord* Rec) { Store(Rec, Arg(Rec, 0) * Arg(Rec, 1)); }
inline void Divide(TExprRecord* Rec) { Store(Rec, Arg(Rec, 0) / Arg(Rec, 1)); }
// Power and the callbacks below it use the operand values directly, without going through Arg and
// Store.
inline void Power(TExprRecord* Rec) { Rec->Result = std::pow(*Rec->Args[0], *Rec->Args[1]); }
inline void Negate(TExprRecord* Rec) { Store(Rec, -Arg(Rec, 0)); }
inline void Identity(TExprRecord* Rec) { Rec->Result = *Rec->Args[0]; }
// The argument is truncated to int; anything below 2 gives 1, and 4 multiplies 2, 3 and 4 into 24.
inline void Factorial(TExprRecord* Rec)
{
    platform::TReal product = 1.0;
    for (int factor = 2; factor <= static_cast<int>(*Rec->Args[0]); ++factor)
        product *= platform::RealFromInt64(factor);
    Store(Rec, product);
}
inline void Not(TExprRecord* Rec) { Rec->Result = *Rec->Args[0] == 0 ? 1 : 0; }
inline void Equal(TExprRecord* Rec) { Rec->Result = *Rec->Args[0] == *Rec->Args[1] ? 1 : 0; }
// Writes the second operand into the first one's storage and yields it, matching the
// IntoFirstOperand storing of ":=".
inline void Assign(TExprRecord* Rec) { Rec->Result = *Rec->Args[0] = *Rec->Args[1]; }
inline void Max(TExprRecord* Rec) { Rec->Result = std::max(*Rec->Args[0], *Rec->Args[1]); }
inline void Sine(TExprRecord* Rec) { Rec->Result = std::sin(*Rec->Args[0]); }
// Counts its own evaluations: 1, 2, 3, ...
inline void Tick(TExprRecord* Rec) { Rec->Result += 1; }
// The 1-based position of the first text in the second, 0 when absent.
inline double Position(std::string_view first, std::string_view second)
{
    // For "b" in "abc" find gives 1 and the result is 2; an empty first text gives 0 even though
    // find would match at 0.
    const std::size_t at = second.find(first);
    return first.empty() || at == std::string_view::npos ? 0 : static_cast<double>(at + 1);
}

class TTestParser : public TCustomExpressionParser {
public:
    explicit TTestParser(TConstruction construction) : TCustomExpressionParser(construction) {}
    // Calls this class's ClearExpressions, since a destructor never dispatches to a more derived
    // override.
    ~TTestParser() override { ClearExpressions(); }

    // The internal steps, for the tests that look at them.
    using TCustomExpressionParser::BuildTree;
    using TCustomExpressionParser::CheckAndResolve;
    using TCustomExpressionParser::Tokenize;

    int AddExpression(std::string_view text) override
    {
        // A failed compile records nothing; otherwise the returned index counts only this parser's
        // kept chains, matching Chain(index).
        if (TCustomExpressionParser::AddExpression(text) < 0)
            return -1;
        FChains.emplace_back(CurrentExpression);
        FTexts.emplace_back(text);
        return static_cast<int>(FChains.size()) - 1;
    }

    void ClearExpressions() override
    {
        FChains.clear();
        FTexts.clear();
        // Reset along with the list so the parser no longer names a chain dropped from it.
        CurrentExpression = nullptr;
    }

    void RelinkWord(TExprWord* oldWord, TExprWord* newWord) override
    {
        // After the replacement is checked, every kept chain is relinked, not only the current
        // one.
        CheckReplacement(oldWord, newWord);
        for (const TChainPtr& chain : FChains)
            RelinkChain(chain.get(), oldWord, newWord);
    }

    // at() throws std::out_of_range for an index outside the kept chains.
    TExprRecord* Chain(int index) const { return FChains.at(index).get(); }

    std::string CurrentExpressionText() const override
    {
        return FTexts.empty() ? "" : FTexts.back();
    }

    // Compiles the text and runs it.
    double Evaluate(std::string_view text)
    {
        AddExpression(text);
        // Runs whatever chain the last AddExpression left current.
        return ExecuteChain(CurrentExpression);
    }

protected:
    void BuildVocabulary() override
    {
        // Priorities run from 10 for the signs and "!" through powers, products, sums and "=" to
        // 60 for "not" and 200 for ":="; "^" and "^@" share Power.
        Insert(std::make_unique<TLeftBracket>("("));
        Insert(std::make_unique<TRightBracket>(")"));
        // Built from ArgumentSeparator, so the separator word follows the parser's setting.
        Insert(std::make_unique<TComma>(std::string(1, ArgumentSeparator)));
        Insert(std::make_unique<TConstant>("pi", "pi", 3.141592653589793));
        Insert(std::make_unique<TFunction>("!", Factorial, 1, true, 10));
        Insert(std::make_unique<TFunction>("-@", Negate, 1, true, 10));
        Insert(std::make_unique<TFunction>("+@", Identity, 1, true, 10));
        Insert(std::make_unique<TFunction>("^", Power, 2, true, 20));
        Insert(std::make_unique<TFunction>("^@", Power, 2, true, 20));
        Insert(std::make_unique<TFunction>("*", Multiply, 2, true, 30));
        Insert(std::make_unique<TFunction>("/", Divide, 2, true, 30));
        Insert(std::make_unique<TFunction>("+", Add, 2, true, 40));
        Insert(std::make_unique<TFunction>("-", Subtract, 2, true, 40));
        Insert(std::make_unique<TBooleanFunction>("=", Equal, 2, true, 50));
        Insert(std::make_unique<TBooleanFunction>("not", Not, 1, true, 60));
        Insert(std::make_unique<TFunction>(":=", Assign, 2, true, 200, TStoring::IntoFirstOperand));
        Insert(std::make_unique<TFunction>("max", "the larger", Max, 2));
        Insert(std::make_unique<TFunction>("sin", "sine", Sine, 1));
        Insert(std::make_unique<TVaryingFunction>("tick", "counts", Tick, 0));
        DefineStringFunction("pos", "position", Position);
    }

private:
    void Insert(std::unique_ptr<TExprWord> word)
    {
        // Ownership passes to Vocabulary only after InsertItem returns; if it throws, release is
        // never reached and the unique_ptr still frees the word.
        Vocabulary.InsertItem(word.get());
        word.release();
    }

    std::vector<TChainPtr> FChains;
    std::vector<std::string> FTexts;
};

}  // namespace testdialect
