/*
 * Unit tests for the word classes, used without a parser. They cover how names are stored,
 * constant values parsed under the process decimal separator, each class's kind, varying and
 * operator answers, and the six-argument limit on functions. They also cover quote stripping of
 * string literals, which words count as constant, and the string helpers StringIn, StringLess,
 * TLogicalStringOper and StringFunctionRoutine, driven through hand-built TExprRecord values.
 */
#include "engine/ParseClass.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <tuple>

#include "engine/ParseExpr.h"
#include "platform/LocaleSeparators.h"

namespace {

// Gives the raw bit pattern, so NaN values can be compared exactly, including sign, where == would
// always fail.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// An evaluation routine that copies its first argument into the result, for tests that need a
// routine but not its output.
void CopyingOperator(TExprRecord* Rec) { Rec->Result = *Rec->Args[0]; }

TEST(Words, NamesAreStoredInLowerCaseOverAZOnly)
{
    // Only A to Z are lower-cased: the non-ASCII letter keeps its bytes while B and C drop their
    // case.
    EXPECT_EQ(TExprWord("LogN").Name, "logn");
    EXPECT_EQ(TExprWord("ÄBC_9").Name, "Äbc_9");
    EXPECT_EQ(TStringConstant("'ABC'").Name, "'abc'");
}

TEST(Words, ConstantsHoldTheirValueAndAnEmptyValueTextIsNegativeNaN)
{
    const platform::DecimalSeparatorScope comma(',');
    // TDoubleConstant parses its value text with the current process separator, ',' in this scope,
    // so '2,5' reads as 2.5 and '2.5' fails.
    TDoubleConstant literal("2,5", "2,5");
    EXPECT_EQ(literal.Value, 2.5);
    EXPECT_EQ(literal.ValuePtr(), &literal.Value);
    // An empty value text and a fresh generated variable both hold the NaN bit pattern that the
    // test name calls negative.
    EXPECT_EQ(Bits(TDoubleConstant("x", "").Value), 0xFFF8000000000000u);
    EXPECT_EQ(Bits(TGeneratedVariable("x").Value), 0xFFF8000000000000u);
    try {
        TDoubleConstant("2.5", "2.5");
        ADD_FAILURE();
    } catch (const platform::EConvertError& error) {
        EXPECT_STREQ(error.what(), "'2.5' is not a valid floating point value");
    }
}

TEST(Words, EachClassAnswersItsQueries)
{
    TConstant pi("pi", "pi = 3.14", 3.14);
    EXPECT_EQ(pi.GetDescription(), "pi = 3.14");
    EXPECT_EQ(TBooleanConstant("", 1.0).ResultKind(), wkBoolean);
    TGeneratedVariable variable("x");
    EXPECT_TRUE(variable.IsVarying());
    EXPECT_EQ(variable.ResultKind(), wkNumber);
    EXPECT_EQ(TLeftBracket("(").ResultKind(), wkLeftBracket);
    EXPECT_EQ(TRightBracket(")").ResultKind(), wkRightBracket);
    EXPECT_EQ(TComma(",").ResultKind(), wkComma);

    // The constructor form with a description builds a plain function: priority 0 and not an
    // operator.
    TFunction function("max", "the larger", CopyingOperator, 2);
    EXPECT_FALSE(function.IsOperator());
    EXPECT_EQ(function.Priority, 0);
    EXPECT_EQ(function.ArgumentCount(), 2);
    EXPECT_EQ(function.GetDescription(), "the larger");
    // The form with a flag and a priority builds an operator at that priority.
    TBooleanFunction comparison(">", CopyingOperator, 2, true, 50);
    EXPECT_TRUE(comparison.IsOperator());
    EXPECT_EQ(comparison.Priority, 50);
    EXPECT_EQ(comparison.ResultKind(), wkBoolean);
    EXPECT_TRUE(TVaryingFunction("random", "", CopyingOperator, 0).IsVarying());
    // A function holds no value of its own, so ValuePtr is null.
    EXPECT_EQ(function.ValuePtr(), nullptr);
}

TEST(Words, AFunctionTakesAtMostSixArguments)
{
    // Six arguments are accepted; seven throw EParserException from either constructor form.
    EXPECT_EQ(TFunction("six", CopyingOperator, 6, true, 1).ArgumentCount(), 6);
    try {
        TFunction("seven", CopyingOperator, 7, true, 1);
        ADD_FAILURE();
    } catch (const EParserException& error) {
        EXPECT_STREQ(error.what(), "Too many arguments");
    }
    EXPECT_THROW(TFunction("seven", "", CopyingOperator, 7), EParserException);
}

TEST(Words, AStringLiteralLosesOnlyMatchingEnclosingQuotes)
{
    // Quotes are stripped only when one opens and another closes the text. A lone opening quote
    // leaves the text as written, and a single quote character becomes empty.
    EXPECT_EQ(TStringConstant("'abc'").Text, "abc");
    EXPECT_EQ(TStringConstant("'abc").Text, "'abc");
    EXPECT_EQ(TStringConstant("''").Text, "");
    EXPECT_EQ(TStringConstant("'").Text, "");
    EXPECT_EQ(TStringConstant("'abc'").ResultKind(), wkString);
    EXPECT_EQ(TStringConstant("'abc'").ValuePtr(), nullptr);
}

TEST(Words, ConstantWordsAreThoseThatCopyTheirValue)
{
    // IsConstantWord decides by evaluation routine: every word here copies its value, the
    // generated variable and string constant included.
    TDoubleConstant number("1", "1");
    TConstant named("e", "", 2.7);
    TBooleanConstant truth("", 1.0);
    TGeneratedVariable variable("x");
    TStringConstant text("'a'");
    for (const TExprWord* word :
         std::initializer_list<const TExprWord*>{&number, &named, &truth, &variable, &text})
        EXPECT_TRUE(IsConstantWord(word)) << word->Name;
    // The same behaviour through another routine is not constant.
    TFunction plus("+@", CopyingOperator, 1, true, 10);
    EXPECT_FALSE(IsConstantWord(&plus));

    // CopyValueRoutine copies *Args[0] into Result, here 2.7 from the named constant.
    TExprRecord record;
    record.Args[0] = &named.Value;
    CopyValueRoutine(&record);
    EXPECT_EQ(record.Result, 2.7);
}

TEST(Words, TheInComparisonSplitsAtEveryCommaWithoutTrimming)
{
    // StringIn splits the second text at each comma and matches pieces exactly. 'a, b' holds the
    // piece ' b', so 'b' misses and ' b' matches. 'a,' ends with an empty piece, and an empty list
    // is one empty piece.
    struct {
        const char* First;
        const char* Second;
        double In;
    } cases[] = {
        {"b", "a,b,c", 1}, {"b", "a, b", 0}, {" b", "a, b", 1}, {"", "a,", 1},
        {"abc", "abc", 1}, {"ab", "abc", 0}, {"c", "a,b,c", 1}, {"", "", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringIn(c.First, c.Second), c.In) << c.First << " in " << c.Second;
}

TEST(Words, StringComparisonsAreChosenByOperatorAndCompareUnsignedBytes)
{
    TStringConstant low("'a'");
    // high must sort after low when bytes are compared unsigned. Each operator is checked in both
    // orders and with a text against itself.
    TStringConstant high("'\xE4'");
    struct {
        const char* Operator;
        double LowHigh;
        double HighLow;
        double LowLow;
    } cases[] = {
        {"=", 0, 0, 1},  {"<>", 1, 1, 0}, {"<", 1, 0, 0},  {">", 0, 1, 0},
        {"<=", 1, 0, 1}, {">=", 0, 1, 1}, {"in", 0, 0, 1},
    };
    for (const auto& c : cases) {
        for (auto [left, right, expected] :
             {std::tuple{&low, &high, c.LowHigh}, std::tuple{&high, &low, c.HighLow},
              std::tuple{&low, &low, c.LowLow}}) {
            // The comparison takes both literals at construction, so it reports zero arguments and
            // evaluates from the record's Word alone.
            TLogicalStringOper comparison(c.Operator, left, right);
            EXPECT_EQ(comparison.ResultKind(), wkBoolean);
            EXPECT_EQ(comparison.ArgumentCount(), 0);
            TExprRecord record;
            record.Word = &comparison;
            comparison.EvalRoutine(&record);
            EXPECT_EQ(record.Result, expected) << left->Text << c.Operator << right->Text;
        }
    }
    // A proper prefix sorts first: 'ab' before 'abc' gives 1.
    EXPECT_EQ(StringLess("ab", "abc"), 1.0);
}

TEST(Words, AComparisonOfAnUnknownOperatorIsNotAValidStringOperand)
{
    // Only comparison operators and 'in' are accepted; any other name throws at construction.
    TStringConstant a("'a'");
    try {
        TLogicalStringOper("+", &a, &a);
        ADD_FAILURE();
    } catch (const EParserException& error) {
        EXPECT_STREQ(error.what(), "+ is not a valid string operand");
    }
}

// Packs both lengths into one number, tens for the first text and units for the second, so the
// result shows which texts the routine received.
double FirstLength(std::string_view first, std::string_view second)
{
    return static_cast<double>(first.size() * 10 + second.size());
}

TEST(Words, AStringFunctionRunsOnItsWordsTextsAndVariesWithThem)
{
    TStringConstant text("'abc'");
    TGeneratedVariable variable("v");
    TSimpleStringFunction one("len", "", FirstLength, &text);
    TExprRecord record;
    record.Word = &one;
    StringFunctionRoutine(&record);
    EXPECT_EQ(record.Result, 30);  // the absent second text is empty
    EXPECT_FALSE(one.IsVarying());
    // A varying argument word, here the generated variable, makes a simple string function
    // varying; TVaryingStringFunction reports varying even with a constant argument.
    EXPECT_TRUE(TSimpleStringFunction("len", "", FirstLength, &text, &variable).IsVarying());
    EXPECT_TRUE(TVaryingStringFunction("len", "", FirstLength, &text).IsVarying());
    // StringFunctionRoutine is the routine installed, the one that ran above and applied the
    // stored function to the argument texts.
    EXPECT_EQ(one.EvalRoutine, StringFunctionRoutine);
}

}  // namespace
