/*
 * Checks the tokenizer and its check-and-resolve pass through the EngineTest fixture. Each test
 * feeds in expression text and compares the result with an expected value: the words as rendered
 * by the fixture's Words or Tokens helpers, the error text from CompileError, or the word objects
 * themselves. The cases cover whitespace and line breaks, collapsing of sign and not runs, the
 * choice between the general power word and '^@', hex literals, and string literals binding into
 * string words. They also cover unknown names becoming generated variables and numbers read with a
 * parser's own decimal mark and argument separator.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "EngineFixture.h"
#include "engine/NeighbourRules.h"

namespace {

// Runs of unary signs collapse by parity. In '2 * - + - 3' the two minuses cancel and leave '+@'.
// Pairs of 'not' vanish the same way, but only where 'not' starts an operand, so '2 not not 1' is
// left as written. '^@' replaces '^' for the exponent literals listed before the existing comment
// and for none listed after it.
TEST_F(EngineTest, TokenizingAndCheckingRewriteTheWords)
{
    struct {
        const char* Text;
        const char* Words;
    } cases[] = {
        {"1+2", "1 + 2"},
        {"1+\r\n2", "1 + 2"},
        {"  1 +\t2  ", "1 + 2"},
        {"-5", "-@ 5"},
        {"2 - - 3", "2 - -@ 3"},
        {"2 * - + - 3", "2 * +@ 3"},
        {"5--3", "5 - -@ 3"},
        {"(-1, -+-2)", "( -@ 1 , +@ 2 )"},
        {"not not x", "x"},
        {"not not not x", "not x"},
        {"(not not 1)", "( 1 )"},
        {"2 not not 1", "2 not not 1"},
        {"2 ^ 3", "2 ^@ 3"},
        {"2 ^ 1e3", "2 ^@ 1e3"},
        {"2 ^ 2147483647", "2 ^@ 2147483647"},
        // Only where it raises as the general power does: no cut to an integer or 32 bits.
        {"2 ^ 1e-3", "2 ^ 1e-3"},
        {"2 ^ 2147483648", "2 ^ 2147483648"},
        {"2 ^ 4294967297", "2 ^ 4294967297"},
        {"2 ^ 3.0", "2 ^ 3.0"},
        {"2 ^ pi", "2 ^ pi"},
        {"2 ^ x", "2 ^ x"},
        {"$ff + 1", "255 + 1"},
        {"$ffffffff", "-1"},
        {"$xyz + $", "$xyz + $"},
        {"PI*Max(1,2)", "pi * max ( 1 , 2 )"},
        {"x:=1", "x := 1"},
        {".5+1.", ".5 + 1."},
        {"1 + \xE2\x82\xAC", "1 + \xE2\x82\xAC"},
        {"'abc", "'abc"},
    };
    // The streamed text names the failing row, since the loop would otherwise report only the two
    // compared strings.
    for (const auto& c : cases)
        EXPECT_EQ(Words(c.Text), c.Words) << c.Text;
}

// Tokens shows the split before checking. Each listed pair of sign characters forms one
// two-character token whatever the vocabulary holds, and every other punctuation character becomes
// a token of its own.
TEST_F(EngineTest, OperatorTokensAreFormedWhetherTheVocabularyKnowsThemOrNot)
{
    EXPECT_EQ(Tokens("a<=b=<c<>d><e>>f==g"), "a <= b =< c <> d >< e >> f == g");
    EXPECT_EQ(Tokens("a!=b!c:=d:e"), "a != b ! c := d : e");
    EXPECT_EQ(Tokens("a&&b||c&d|e"), "a && b || c & d | e");
    EXPECT_EQ(Tokens("a#b;c?[d]{e}`f\\g~h"), "a # b ; c ? [ d ] { e } ` f \\ g ~ h");
}

// With '--' put into the vocabulary as a one-argument operator at priority 5, '5--3' keeps it as
// one word. '++' is not added here, so checking splits it into a binary '+' and a unary '+@'.
TEST_F(EngineTest, TwoCharacterSignsNeedTheirWordInTheVocabulary)
{
    Parser->ReplaceWord("--", std::make_unique<TFunction>("--", testdialect::Negate, 1, true, 5));
    EXPECT_EQ(Words("5--3"), "5 -- 3");
    EXPECT_EQ(Words("5++3"), "5 + +@ 3");
}

TEST_F(EngineTest, StringLiteralsBindIntoStringWords)
{
    // A comparison of two literals becomes one TLogicalStringOper holding both operand words, and
    // pos with its two literals becomes one TSimpleStringFunction, so the whole text checks down
    // to three words. Literal texts come back lower-cased, as 'B' reading as 'b' shows.
    const std::unique_ptr<TExprCollection> words =
        Parser->Tokenize("'abc' = 'abd' + pos('B', 'ABC')");
    Parser->CheckAndResolve(*words);
    ASSERT_EQ(words->Count(), 3);
    const auto* comparison = dynamic_cast<const TLogicalStringOper*>(words->Items(0));
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(comparison->ResultKind(), wkBoolean);
    EXPECT_EQ(comparison->FirstArg->GetTextValue(), "abc");
    EXPECT_EQ(comparison->SecondArg->GetTextValue(), "abd");
    const auto* position = dynamic_cast<const TSimpleStringFunction*>(words->Items(2));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Name, "pos");
    EXPECT_EQ(position->ResultKind(), wkNumber);
    EXPECT_EQ(position->FirstArg->GetTextValue(), "b");
    EXPECT_EQ(position->SecondArg->GetTextValue(), "abc");
    // A string function given a single literal still collapses to one word.
    EXPECT_EQ(Words("pos('x')"), "pos");
}

TEST_F(EngineTest, AStringFunctionOfAVaryingTemplateIsVarying)
{
    // The word built for 'rpos' must keep the dynamic type of the template registered here rather
    // than become a plain TSimpleStringFunction.
    Parser->DefineStringWord(
        std::make_unique<TVaryingStringFunction>("rpos", "", testdialect::Position, nullptr));
    const std::unique_ptr<TExprCollection> words = Parser->Tokenize("rpos('a')");
    Parser->CheckAndResolve(*words);
    ASSERT_EQ(words->Count(), 1);
    EXPECT_EQ(typeid(*words->Items(0)), typeid(TVaryingStringFunction));
}

TEST_F(EngineTest, EachNeighbourRuleIsBrokenByItsExampleBeforeAnyLaterRule)
{
    // Each rule's example must fail with the prefixed message ending in that rule's own text,
    // which cannot happen if an earlier rule catches the example first.
    for (const engine::TNeighbourRule& rule : engine::NeighbourRules) {
        const std::string message = CompileError(rule.Example);
        EXPECT_TRUE(message.starts_with("Error in math expression: ") &&
                    message.ends_with(rule.Text))
            << rule.Example << " gave: " << message;
    }
}

TEST_F(EngineTest, UnknownNamesBecomeVariablesOfTheParserEvenWhenCompilingFails)
{
    // The compile fails, yet FOO is left in the vocabulary as a TGeneratedVariable. The upper-case
    // key finds it, so lookup ignores case, and afterwards 'foo' alone reads as that variable.
    EXPECT_EQ(CompileError("foo(1)"), "Error in math expression: foo is an unknown function");
    const auto [found, index] = Parser->Vocabulary.FindKey("FOO");
    ASSERT_TRUE(found);
    EXPECT_EQ(typeid(*Parser->Vocabulary.Items(index)), typeid(TGeneratedVariable));
    EXPECT_EQ(Words("foo"), "foo");
}

TEST_F(EngineTest, TheParserReadsNumbersWithItsOwnDecimalMark)
{
    // commaParser takes ',' and ';' from the TSeparators scope alive while it is created and keeps
    // them after that scope ends.
    std::unique_ptr<TTestParser> commaParser;
    {
        const TSeparators comma(',', ';');
        commaParser = TCustomExpressionParser::Create<TTestParser>();
    }
    EXPECT_EQ(commaParser->DecimalMark, ',');
    // Under these separators 'max(1,5; 2) * 2' reads as max(1.5, 2) * 2 = 4.
    EXPECT_EQ(commaParser->ArgumentSeparator, ';');
    // The process-wide separator is '.' here: the parser reads with its own mark, and
    // compiling leaves the process-wide one as it was, also when a literal fails.
    EXPECT_EQ(commaParser->Evaluate("max(1,5; 2) * 2"), 4.0);
    // '1,5e' has no exponent digits, so the literal fails to convert, and the error quotes it as
    // written with the comma.
    try {
        commaParser->Compile("1,5e + 1");
        ADD_FAILURE();
    } catch (const platform::EConvertError& error) {
        EXPECT_STREQ(error.what(), "'1,5e' is not a valid floating point value");
    }
    EXPECT_EQ(platform::DecimalSeparator(), '.');
    {
        const TSeparators comma(',', ';');
        // The fixture's Parser was created under '.', so it keeps reading '.' even inside a later
        // comma scope.
        EXPECT_EQ(Parser->Evaluate("1.5 * 2"), 3.0);
        // '$ff' is hex 255, so the sum is 255 + 0.5 = 255.5.
        EXPECT_EQ(Parser->Evaluate("$ff + .5"), 255.5);
    }

    // With ',' as its decimal mark, "1.5" is two words: 1 and a name.
    const std::unique_ptr<TExprCollection> words = commaParser->Tokenize("2 ^ 3,0");
    commaParser->CheckAndResolve(*words);
    // '3,0' is read as one literal like '3.0', so the general '^' is kept, as in the '2 ^ 3.0' row
    // above.
    EXPECT_EQ(words->Items(1)->Name, "^");
}

}  // namespace
