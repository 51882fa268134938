/*
 * Tests the standard vocabulary of TExpressionParser and the values its words compute. One test
 * checks the word list row by row against class, argument count, priority and description. The
 * parameterised StandardWords suite runs every case through Outcome twice, with FoldConstants on
 * and off, all on one parser per run, so variables assigned by earlier rows carry into later ones.
 * It covers priorities, integer division, factorial, percent, powers, comparisons, logical words,
 * guards, not-a-number, which fault message wins and side effects around faults. A final test
 * compares folded and unfolded results exactly through ExactOutcome.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <typeinfo>

#include "ParserFixture.h"
#include "platform/FloatFaults.h"

namespace {

// These are the exception messages Outcome reports. DivByZero is what div and mod give; the other
// three come from floating point operations.
constexpr const char* Invalid = "Invalid floating point operation";
constexpr const char* ZeroDivide = "Floating point division by zero";
constexpr const char* Overflow = "Floating point overflow";
constexpr const char* DivByZero = "Division by zero";
constexpr const char* TooFewArguments =
    "Error in math expression: Syntax error: function or operand has too few arguments";

// Text is the expression, and Outcome is the expected value text or error message as the Outcome
// helper renders it.
struct TCase {
    const char* Text;
    std::string Outcome;
};

// The count must equal the number of rows, so adding or removing any word fails here. A priority
// of 0 marks a non-operator. FindKey is given the mixed-case 'logN', while Name stores it
// lower-cased.
TEST(StandardVocabulary, HoldsExactlyTheStandardWords)
{
    struct {
        const char* Text;
        const std::type_info& Class;
        int Priority;
        int Args;
        const char* Description;
    } const rows[] = {
        {"(", typeid(TLeftBracket), 0, 0, ""},
        {")", typeid(TRightBracket), 0, 0, ""},
        {",", typeid(TComma), 0, 0, ""},
        {"pi", typeid(TConstant), 0, 0, "pi = 3.1415926535897932385"},
        {"!", typeid(TFunction), 10, 1, ""},
        {"++", typeid(TFunction), 5, 1, ""},
        {"--", typeid(TFunction), 5, 1, ""},
        {"%", typeid(TFunction), 10, 1, ""},
        {"-@", typeid(TFunction), 10, 1, ""},
        {"+@", typeid(TFunction), 10, 1, ""},
        {"^", typeid(TFunction), 20, 2, ""},
        {"^@", typeid(TFunction), 20, 2, ""},
        {"*", typeid(TFunction), 30, 2, ""},
        {"/", typeid(TFunction), 30, 2, ""},
        {"div", typeid(TFunction), 30, 2, ""},
        {"mod", typeid(TFunction), 30, 2, ""},
        {"+", typeid(TFunction), 40, 2, ""},
        {"-", typeid(TFunction), 40, 2, ""},
        {">", typeid(TBooleanFunction), 50, 2, ""},
        {">=", typeid(TBooleanFunction), 50, 2, ""},
        {"<=", typeid(TBooleanFunction), 50, 2, ""},
        {"<", typeid(TBooleanFunction), 50, 2, ""},
        {"<>", typeid(TBooleanFunction), 50, 2, ""},
        {"=", typeid(TBooleanFunction), 50, 2, ""},
        {"in", typeid(TBooleanFunction), 10, 2, ""},
        {"not", typeid(TBooleanFunction), 60, 1, ""},
        {"or", typeid(TBooleanFunction), 70, 2, ""},
        {"and", typeid(TBooleanFunction), 70, 2, ""},
        {"xor", typeid(TBooleanFunction), 70, 2, ""},
        {":=", typeid(TFunction), 200, 2, ""},
        {"random", typeid(TVaryingFunction), 0, 0, "random number between 0 and 1"},
        {"exp", typeid(TFunction), 0, 1, "the value of e raised to the power of x"},
        {"if", typeid(TFunction), 0, 3, "if x=True(or 1) then y else z"},
        {"randg", typeid(TVaryingFunction), 0, 2, "draw from normal distrib. (mean=x, sd =y)"},
        {"sqr", typeid(TFunction), 0, 1, "the square of a number (x*x)"},
        {"sqrt", typeid(TFunction), 0, 1, "the square root of a number"},
        {"abs", typeid(TFunction), 0, 1, "absolute value"},
        {"round", typeid(TFunction), 0, 1, "round to the nearest integer"},
        {"trunc", typeid(TFunction), 0, 1, "truncates a real number to an integer"},
        {"ln", typeid(TFunction), 0, 1, "natural logarithm of x"},
        {"log10", typeid(TFunction), 0, 1, "logarithm base 10 of x"},
        {"logN", typeid(TFunction), 0, 2, "logarithm base x of y"},
        {"power", typeid(TFunction), 0, 2, "power: x^y"},
        {"pow", typeid(TFunction), 0, 2, "power: x^y"},
        {"intpower", typeid(TFunction), 0, 2, "integer power: x^y"},
        {"max", typeid(TFunction), 0, 2, "the maximum of both arguments"},
        {"min", typeid(TFunction), 0, 2, "the minimum of both arguments"},
        {"sin", typeid(TFunction), 0, 1, "sine of an angle in rad"},
        {"cos", typeid(TFunction), 0, 1, "cosine of an angle in rad"},
        {"tan", typeid(TFunction), 0, 1, "tangent of an angle in rad"},
        {"arcsin", typeid(TFunction), 0, 1, "inverse sine in rad"},
        {"arccos", typeid(TFunction), 0, 1, "inverse cosine in rad"},
        {"arctan2", typeid(TFunction), 0, 2, "inverse tangent (x/y) in rad"},
        {"arctan", typeid(TFunction), 0, 1, "inverse tangent (x/y) in rad"},
        {"sinh", typeid(TFunction), 0, 1, "hyperbolic sine of an angle in rad"},
        {"cosh", typeid(TFunction), 0, 1, "hyperbolic sine of an angle in rad"},
        {"tanh", typeid(TFunction), 0, 1, "hyperbolic tangent of an angle in rad"},
        {"arcsinh", typeid(TFunction), 0, 1, "inverse sine in rad"},
        {"arccosh", typeid(TFunction), 0, 1, "inverse hyperbolic cosine in rad"},
        {"arctanh", typeid(TFunction), 0, 1, "inverse hyperbolic tangent in rad"},
        {"degtorad", typeid(TFunction), 0, 1, "conversion of degrees to radians"},
        {"radtodeg", typeid(TFunction), 0, 1, "conversion of rad to degrees"},
        {"pos", typeid(TSimpleStringFunction), 0, 0, "Position in of substring in string"},
    };
    // Creating the parser while this scope is alive gives it '.' as decimal mark and ',' as
    // argument separator.
    const TSeparators separators{'.', ','};
    const auto parser = TCustomExpressionParser::Create<TExpressionParser>();
    const TExpressList& vocabulary = parser->Vocabulary;
    EXPECT_EQ(vocabulary.Count(), static_cast<int>(std::size(rows)));
    for (const auto& row : rows) {
        const auto [found, index] = vocabulary.FindKey(row.Text);
        ASSERT_TRUE(found) << row.Text;
        const TExprWord& word = *vocabulary.Items(index);
        EXPECT_EQ(word.Name, LowerCase(row.Text));
        EXPECT_EQ(typeid(word), row.Class) << row.Text;
        EXPECT_EQ(word.ArgumentCount(), row.Args) << row.Text;
        EXPECT_EQ(word.GetDescription(), row.Description) << row.Text;
        // Operator status is implied by a positive priority in the table. Priority itself is
        // checked only on words that cast to TFunction.
        EXPECT_EQ(word.IsOperator(), row.Priority > 0) << row.Text;
        if (const auto* function = dynamic_cast<const TFunction*>(&word)) {
            EXPECT_EQ(function->Priority, row.Priority) << row.Text;
        }
    }
    // The stored double of pi is compared bit for bit, so any difference in the last place fails.
    const auto pi = vocabulary.FindKey("pi");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*vocabulary.Items(pi.Index)->ValuePtr()),
              0x400921FB54442D18u);
}

// Every case runs with folding on and with it off: the results agree.
class StandardWords : public ParserTest<TExpressionParser>,
                      public testing::WithParamInterface<bool> {
protected:
    // GetParam is true for the folding run. It is set before any case compiles, because folding
    // happens inside AddExpression.
    void SetUp() override { Parser->FoldConstants = GetParam(); }

    void ExpectOutcomes(std::initializer_list<TCase> cases)
    {
        for (const TCase& c : cases)
            EXPECT_EQ(Outcome(*Parser, c.Text), c.Outcome) << c.Text;
    }

    // Compiles the text into a new expression on the shared parser and runs it once; faults
    // propagate as exceptions.
    double Value(std::string_view text)
    {
        return Parser->ExpressionValue(Parser->AddExpression(text));
    }
};

TEST_P(StandardWords, OperatorsBindByTheirPriorities)
{
    // '2 ^ 3 ^ 2' gives 64, so ^ groups to the left as (2^3)^2. '-2 ^ 2' gives 4, so the unary
    // minus binds before ^. '50%20' fails because % is a one-argument operator and leaves 20
    // without an operator. '1,000+2' fails because ',' separates arguments.
    ExpectOutcomes({
        {"7", "7"},
        {"1 + 2 * 3 - 4", "3"},
        {"8 - 3 - 2", "3"},
        {"2 ^ 3 ^ 2", "64"},
        {"-2 ^ 2", "4"},
        {"(((5)))", "5"},
        {"(1 + 2) * (3 + 4)", "21"},
        {"max(1, min(5, 2))", "2"},
        {"2 sin(0)", "Error in math expression: Missing operator between 2 and sin"},
        {"50%20", "Error in math expression: Missing operator between % and 20"},
        {"100--20", "Error in math expression: Missing operator between -- and 20"},
        {"round(1234.567, 2)", "Error in math expression: round takes 1 argument, not 2"},
        {"trunc(1,999.99)", "Error in math expression: trunc takes 1 argument, not 2"},
        {"abs(-1,234.50)", "Error in math expression: abs takes 1 argument, not 2"},
        {"not 1 = 2", "True"},
        {"1 +", TooFewArguments},
        {"sqrt", TooFewArguments},
        {"max(1)", TooFewArguments},
        {"1 , 2", "Error in math expression: Syntax error in expression 1 , 2"},
        {"1,000+2", "Error in math expression: Syntax error in expression 1,000+2"},
    });
}

TEST_P(StandardWords, IntegerDivisionFactorialPercentAndPowers)
{
    // div and mod round their operands to integers first, ties to even: 2.5 div 1 is 2 and 3.5 div
    // 1 is 4, so 'mod 0.4' divides by 0. '!' rounds the same way: 3.5! = 4! = 24, 2.5! = 2! = 2,
    // and a negative operand gives 1. '%' divides by 100, so 100+10% is 100.1. intpower also
    // rounds: 0.5 becomes 0, giving 1, and 4294967297 acts as 1, giving 2.
    ExpectOutcomes({
        {"7 div 2", "3"},
        {"-7 div 2", "-3"},
        {"-7 mod 2", "-1"},
        {"7 mod -2", "1"},
        {"2.5 div 1", "2"},
        {"3.5 div 1", "4"},
        {"5 div 0", DivByZero},
        {"5 mod 0.4", DivByZero},
        {"1/0", ZeroDivide},
        {"0/0", Invalid},
        {"3.5!", "24"},
        {"2.5!", "2"},
        {"0!", "1"},
        {"1!", "1"},
        {"(-5)!", "1"},
        {"170!", "7.257415615E306"},
        {"171!", Overflow},
        {"1e300 * 1e10", Overflow},
        {"50%", "0.5"},
        {"100+10%", "100.1"},
        {"2^10", "1024"},
        {"2^10.0", "1024"},
        {"0^0", "1"},
        {"(-8)^(1/3)", Invalid},
        {"(-2)^3.0", "-8"},
        {"0^-1", ZeroDivide},
        {"pow(0, -1)", ZeroDivide},
        {"intpower(2, 0.5)", "1"},
        {"intpower(2, 4294967297)", "2"},
        {"2^-2", "0.25"},
        {"10^400", Overflow},
    });
}

TEST_P(StandardWords, ComparisonsAndLogicalWords)
{
    // Equality is exact on doubles: 0.1+0.2 misses 0.3, while 0.5+0.25 hits 0.75. and, or and xor
    // act bitwise on integers: 6 and 3 is 2, 6 or 3 is 7, 6 xor 3 is 5. if(1, 2, 1/0) faults
    // although the else branch is not chosen, so every argument is computed.
    ExpectOutcomes({
        {"0.1+0.2 = 0.3", "False"},
        {"0.5 + 0.25 = 0.75", "True"},
        {"1 <> 1", "False"},
        {"2 >= 2", "True"},
        {"2 <= 1", "False"},
        {"3 in 3", "True"},
        {"not 0", "True"},
        {"not 1", "False"},
        {"not 2", "3"},
        {"not (-1)", "254"},
        {"6 and 3", "2"},
        {"6 or 3", "7"},
        {"6 xor 3", "5"},
        {"1e19 and 1", Invalid},
        {"if(0.5, 1, 2)", "2"},
        {"if(1.5, 1, 2)", "1"},
        {"if(256, 1, 2)", "2"},
        {"if(-1, 1, 2)", "1"},
        {"if(1, 2, 1/0)", ZeroDivide},
        {"'abc' < 'abd'", "True"},
    });
}

TEST_P(StandardWords, FunctionsAndTheirGuards)
{
    // round ties to even, so round(2.5) + round(3.5) + round(-2.5) is 2 + 4 - 2 = 4. logN(1, 8)
    // divides by ln 1 = 0, and arctan2(0, 0) gives 0 rather than a fault.
    ExpectOutcomes({
        {"sqrt(-1)", Invalid},
        {"ln(0)", ZeroDivide},
        {"log10(1000)", "3"},
        {"logN(2, 8)", "3"},
        {"logN(1, 8)", ZeroDivide},
        {"logN(1, 1)", Invalid},
        {"round(2.5) + round(3.5) + round(-2.5)", "4"},
        {"trunc(-2.7)", "-2"},
        {"round(1e19)", Invalid},
        {"arctan2(1, 0)", "1.570796327"},
        {"arctan2(0, -1)", "3.141592654"},
        {"arctan2(0, 0)", "0"},
        {"arcsin(2)", Invalid},
        {"sin(1e20)", "0"},
        {"cos(1e20)", "0"},
        {"tan(1e20)", Invalid},
        {"exp(710)", Overflow},
        {"exp(-1000)", "0"},
        {"sinh(711)", Overflow},
        {"tanh(20000)", Overflow},
        {"tanh(1000)", "1"},
        {"cosh(0)", "1"},
        {"arctanh(1)", "INF"},
        {"arctanh(-1)", "-INF"},
        {"arctanh(2)", Invalid},
        {"arccosh(0.5)", Invalid},
        {"arccosh(-1)", ZeroDivide},
        {"arcsinh(-1e10)", ZeroDivide},
        {"degtorad(180)", "3.141592654"},
        {"radtodeg(pi)", "180"},
        {"pos('b', 'abc')", "2"},
        {"pos('ABC', 'xabc')", "2"},
        {"pos('', 'abc')", "0"},
        {"pos('d', 'abc')", "0"},
    });
}

TEST_P(StandardWords, NotANumberPassesThroughArithmeticAndRaisesWhereCompared)
{
    // u is never assigned.
    ExpectOutcomes({
        {"u + 1", "-NAN"},      {"u%", "-NAN"},           {"u ^ 2", "-NAN"},
        {"sqr(u) / 2", "-NAN"}, {"abs(u)", "NAN"},        {"sqrt(u)", "-NAN"},
        {"ln(u)", "-NAN"},      {"exp(u)", "-NAN"},       {"arcsin(u)", "-NAN"},
        {"arccosh(u)", "-NAN"}, {"degtorad(u)", "-NAN"},  {"u > 1", Invalid},
        {"u = u", Invalid},     {"u in 1", Invalid},      {"max(u, 1)", Invalid},
        {"u ^ 2.0", Invalid},   {"sinh(u)", Invalid},     {"arctanh(u)", Invalid},
        {"round(u)", Invalid},  {"u!", Invalid},          {"u div 2", Invalid},
        {"not u", Invalid},     {"if(u, 1, 2)", Invalid},
    });
}

TEST_P(StandardWords, TheFirstFaultingRoutineDecidesTheMessage)
{
    // Operands run left to right, and the first fault raised decides the message, as each pair in
    // swapped order shows.
    ExpectOutcomes({
        {"1/0 + sqrt(-1)", ZeroDivide},
        {"sqrt(-1) + 1/0", Invalid},
        {"exp(710) + ln(0)", Overflow},
        {"ln(0) * exp(710)", ZeroDivide},
        {"5 div 0 + 1/0", DivByZero},
        {"1/0 + 5 div 0", ZeroDivide},
        {"1/0 + 1/0", ZeroDivide},
    });
}

// Routines that map an infinity or not-a-number to a finite value must not hide the fault
// that made it.
TEST_P(StandardWords, AFaultRaisesAlsoWhenTheResultIsFinite)
{
    // Each fault is followed by a step that can turn its infinity or not-a-number into a finite
    // value; for instance, exp of minus infinity minus 1 is -1. The fault raised earlier must
    // still surface.
    ExpectOutcomes({
        {"1 / (1/0)", ZeroDivide},
        {"a := 1 / (1/0)", ZeroDivide},
        {"sin(1/0) + 1", ZeroDivide},
        {"cos(ln(0)) * 2", ZeroDivide},
        {"exp(-(1e308*10)) - 1", Overflow},
        {"(sqrt(-1) > 1) + 1", Invalid},
        {"round(1e308*10)", Overflow},
        {"2 * 3 + 0 / (exp(710) - 1)", Overflow},
        {"1 + 2 - sqrt(-4) * 0", Invalid},
    });
}

TEST_P(StandardWords, NoSideEffectRunsAfterAFault)
{
    // An assignment or increment to the right of a fault never stores, so v stays 1 until the last
    // two rows.
    ExpectOutcomes({
        {"v := 1", "1"},
        {"1/0 + (v := 5)", ZeroDivide},
        {"0/0 * ++v", Invalid},
        {"v", "1"},
        // Unfolded, the assignment runs before the fault; folding raises before anything runs.
        {"(v := 7) + 1/0", ZeroDivide},
        {"v", GetParam() ? "1" : "7"},
    });
}

TEST_P(StandardWords, AFailedRunLeavesTheExpressionRunnable)
{
    // The same compiled index is run again after the throw; with d now 2 it returns 10 / 2 = 5.
    Value("d := 0");
    const int index = Parser->AddExpression("10 / d");
    EXPECT_THROW(Parser->ExpressionValue(index), platform::EZeroDivide);
    EXPECT_EQ(platform::PendingFloatFaults(), 0u);  // reported once, not left for others to see
    Value("d := 2");
    EXPECT_EQ(Parser->ExpressionValue(index), 5);
}

TEST_P(StandardWords, AssignmentsWriteIntoVariablesAndConstants)
{
    // 'pi := 3' overwrites the named constant for this parser, so later reads give 3.
    ExpectOutcomes({
        {"x := 3", "3"},
        {"x * 2", "6"},
        {"x := x + 1", "4"},
        {"pi := 3", "3"},
        {"pi", "3"},
        {"pi * 2", "6"},
    });
    // x is 4 after the list, and a fresh expression incrementing it gives 5.
    EXPECT_EQ(Parser->ExpressionValue(Parser->AddExpression("x := x + 1")), 5);
}

TEST_P(StandardWords, StoringIntoALiteralLeavesItAsWritten)
{
    // Every run of the same text gives the same value, folded or not.
    for (const char* text : {"++5", "(5)++", "--7 + 1", "5 := 6", "++(2 * 3 - 1)", "++ (1 = 1)"}) {
        // Running three times shows whether storing changed the literal: if the stored value had
        // replaced the literal, a later run would differ from the first.
        const int index = Parser->AddExpression(text);
        const double first = Parser->ExpressionValue(index);
        EXPECT_EQ(Parser->ExpressionValue(index), first) << text;
        EXPECT_EQ(Parser->ExpressionValue(index), first) << text;
    }
    // Storing returns the stored value: '++5' and '5 := 6' both give 6, while the literal 5 keeps
    // its value for the next run.
    EXPECT_EQ(Value("++5"), 6);
    EXPECT_EQ(Value("5 := 6"), 6);

    // Variables and named constants are what storing is for.
    Value("n := 1");
    // '--n' decrements n in place from 1 to 0 and returns the new value.
    EXPECT_EQ(Value("--n"), 0);
    EXPECT_EQ(Value("n"), 0);
    const int increment = Parser->AddExpression("++n");
    // The same compiled '++n' increments again on each run: 1 first, then 2.
    EXPECT_EQ(Parser->ExpressionValue(increment), 1);
    EXPECT_EQ(Parser->ExpressionValue(increment), 2);
    // '++pi' stores into the named constant, so reading pi afterwards gives the incremented value.
    const double incremented = Value("++pi");
    EXPECT_EQ(Value("pi"), incremented);
}

TEST_P(StandardWords, ADivisionByZeroRaisesWhenTheExpressionIsComputed)
{
    // With folding on, the constant operands are computed inside AddExpression, so the fault
    // raises while adding; with folding off it waits for ExpressionValue.
    if (GetParam()) {
        EXPECT_THROW(Parser->AddExpression("1 / 0"), platform::EZeroDivide);
    } else {
        const int index = Parser->AddExpression("1 / 0");
        EXPECT_THROW(Parser->ExpressionValue(index), platform::EZeroDivide);
    }
}

// Each TEST_P above runs twice, once with GetParam false and once with it true.
INSTANTIATE_TEST_SUITE_P(FoldingOnAndOff, StandardWords, testing::Bool());

TEST(Folding, FoldedAndUnfoldedExpressionsAgreeToTheLastBit)
{
    const char* texts[] = {
        "sqrt(2) * sqrt(2)",
        "sin(1)^2 + cos(1)^2",
        "1.1*2.2^2 + 2.2*3.3^3 + 3.3*4.4^4",
        "(((((((7*1.1+6)*1.1+5)*1.1+4)*1.1+3)*1.1+2)*1.1+1)*1.1+0.1)",
        "7*1.1^7+6*1.1^6+5*1.1^5+4*1.1^4+3*1.1^3+2*1.1^2+1*1.1^1+0.1",
        "(5.5+1.1)+(2*1.1-2/3*2.2)*(1.1/3+2.2/4)+(3.3+7.7)",
        "1.1+(cos(2.2-sin(2/1.1*pi))-sin(1.1-cos(2*2.2/pi)))-2.2",
        "abs(sin(sqrt(1.1^2+2.2^2))*255)",
        "(0.1*1.1+1)*1.1+1.1-sin(1.1)-ln(1.1)/1.1*3/4",
        "1/(1.1*sqrt(2*pi))*exp(-0.5*((2.2-1.1)/1.1)^2)",
        "(10+sqrt(1.1))<(sin(8)^2)",
        "(1000*3)-(100-3)*3/2",
        "2^0.5^2 - 10 mod 3 div 2",
        "max(min(1, 2), 3) - abs(-4) + 170!/169!",
        "arcsin(0.5) + arccos(0.5) + arctan(1) - degtorad(radtodeg(1))",
        "sinh(1) - cosh(1) + tanh(0.5) + arcsinh(1) + arccosh(2) + arctanh(0.5)",
        "log10(1000) + ln(exp(2)) + logN(3, 81)",
        "if(2 > 1, sqr(3), 4) + intpower(1.5, 7) + power(2, 0.5) + pow(-2, 3)",
        "pos('b', 'abc') * 2 + ('a' in 'x,a')",
        "1e-320 / 1e10 + 2^-1074",
        "w := 2.5",
        "w * 3 + 1",
        "u + 1",
        "1/0 + sqrt(-1)",
        "(w := 1) + 0/0",
    };
    // Both parsers are created while this scope sets '.' and ','.
    const TSeparators separators{'.', ','};
    const auto folded = TCustomExpressionParser::Create<TExpressionParser>();
    const auto unfolded = TCustomExpressionParser::Create<TExpressionParser>();
    unfolded->FoldConstants = false;
    for (const char* text : texts)
        EXPECT_EQ(ExactOutcome(*folded, text), ExactOutcome(*unfolded, text)) << text;
}

}  // namespace
