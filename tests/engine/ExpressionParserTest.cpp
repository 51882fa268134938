/*
 * Tests for the expression parser and its text list. A text is compiled once and found again
 * ignoring the case of A to Z only. A failed compilation leaves the stored list and the current
 * entry as they were. Indices outside the list give not-a-number or the list error. Results are
 * shown by fixed display rules. Replacing or relinking a vocabulary word updates every stored
 * chain, or none. ErrorOf turns a thrown platform::Exception into its message so cases can compare
 * texts, and ChainWords flattens a chain so it can be compared before and after a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "ParserFixture.h"
#include "engine/StandardRoutines.h"

namespace {

// The exact bits ExpressionValue(-1) must return: the sign is set, which is why its text reads
// "-NAN". They are compared as bits because not-a-number never equals itself.
constexpr std::uint64_t NegativeNaNBits = 0xFFF8000000000000;

// The message of the error the call raises, or "no error".
template <class Call>
std::string ErrorOf(Call call)
{
    // Only platform::Exception and types caught by its handler are turned into text; any other
    // exception propagates and fails the test.
    try {
        call();
    } catch (const platform::Exception& error) {
        return error.what();
    }
    // Returned when the call completes, so a case expecting a message fails with a readable
    // difference.
    return "no error";
}

// The words of a chain's records, in execution order.
std::vector<const TExprWord*> ChainWords(const TExprRecord* record)
{
    std::vector<const TExprWord*> words;
    // The walk stops at a null Next, so a null record gives an empty vector.
    for (; record; record = record->Next)
        words.push_back(record->Word);
    return words;
}

class ExpressionParserTest : public ParserTest<TExpressionParser> {
protected:
    TExprWord* Word(std::string_view name) const
    {
        // Returns the parser's own vocabulary entry, so RelinkWord receives the very objects the
        // stored chains point to.
        return Parser->Vocabulary.Items(Parser->Vocabulary.FindKey(name).Index);
    }
};

TEST_F(ExpressionParserTest, ATextIsCompiledOnceAndFoundIgnoringCase)
{
    // Index 0 and its chain pointer are kept to show that later adds of equal texts reuse them.
    EXPECT_EQ(Parser->AddExpression("Sqrt(4)"), 0);
    const TExprRecord* chain = Parser->CurrentExpression;
    EXPECT_EQ(Parser->AddExpression("1 + 1"), 1);
    const int constants = Parser->Constants.Count();

    // Adding the same text again returns the old index and the same chain, and the unchanged
    // constant count shows nothing was compiled a second time.
    EXPECT_EQ(Parser->AddExpression("Sqrt(4)"), 0);
    EXPECT_EQ(Parser->CurrentExpression, chain);
    EXPECT_EQ(Parser->AddExpression("SQRT(4)"), 0);
    EXPECT_EQ(Parser->CurrentIndex, 0);
    // The upper-case lookup matched, yet the stored spelling stays the first one added.
    EXPECT_EQ(Parser->CurrentExpressionText(), "Sqrt(4)");
    EXPECT_EQ(Parser->Constants.Count(), constants);

    // The trailing space makes a different text, so it gets a new index, 2; texts are not trimmed.
    EXPECT_EQ(Parser->AddExpression("sqrt(4) "), 2);
    // The line break is kept in the stored text, and the expression still evaluates to 2.
    EXPECT_EQ(Parser->AddExpression("1 +\r\n1"), 3);
    EXPECT_EQ(Parser->CurrentExpressionText(), "1 +\r\n1");
    EXPECT_EQ(Parser->ExpressionValue(3), 2);
}

// Each pair '@' and '`', '[' and '{' differs only in the case bit, like a letter pair, yet none of
// them match. 'Ä' and 'ä' are not folded either. The two-byte text "a\0" differs from "a", so
// length counts, not a terminating zero.
TEST(ExpressionList, FindsTextsIgnoringTheCaseOfAToZOnly)
{
    TExpressionList list;
    const std::string texts[] = {"@", "[", "x_Long_Name_Abcdefgh+1", "Ä+1", std::string("a\0", 2),
                                 "a"};
    for (const std::string& text : texts)
        list.Add(text, nullptr);
    const struct {
        std::string Text;
        int Index;
    } cases[] = {
        {"@", 0},
        {"`", -1},
        {"[", 1},
        {"{", -1},
        {"X_LONG_NAME_ABCDEFGH+1", 2},
        {"x_long_name_abcdefgh+1", 2},
        {"x_long_name_abcdefgh+2", -1},
        {"x_long_name_abcdefgh", -1},
        {"ä+1", -1},
        {"Ä+1", 3},
        {std::string("A\0", 2), 4},
        {"A", 5},
        {"", -1},
    };
    // A prefix of a stored text is not a match, and neither is the empty text.
    for (const auto& [text, index] : cases)
        EXPECT_EQ(list.IndexOf(text), index) << text;
}

// Eight bytes are folded at once: every letter, A and Z included, at every place among them,
// is found in either case.
TEST(ExpressionList, FoldsEveryLetterWhereverItStands)
{
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    std::string upper = lower;
    // Maps each lower-case letter to its capital by the fixed distance between 'a' and 'A'.
    std::ranges::transform(upper, upper.begin(), [](char c) { return c - 'a' + 'A'; });
    for (const std::string& letters : {lower, upper}) {
        // Prefixing 0 to 7 digits shifts the letters to every offset within an eight-byte group.
        for (std::size_t shift = 0; shift < 8; ++shift) {
            const std::string stored = std::string(shift, '1') + letters;
            TExpressionList list;
            list.Add(stored, nullptr);
            for (std::size_t letter = shift; letter < stored.size(); ++letter) {
                std::string sought = stored;
                // Flipping the case bit of one letter swaps its case. With shift 3, for example,
                // "111abc…" is sought as "111Abc…".
                sought[letter] ^= 'a' ^ 'A';
                EXPECT_EQ(list.IndexOf(sought), 0) << sought;
            }
        }
    }
}

// A hash that stopped spreading the texts would still find them, one slot after another.
TEST(ExpressionList, FindsEachTextInAFewSlots)
{
    // The 5000 texts differ only in their trailing number, so the hash must depend on the ending.
    TExpressionList list;
    constexpr int Count = 5000;
    for (int i = 0; i < Count; ++i)
        list.Add("1234.56*3+" + std::to_string(i), nullptr);
    std::size_t total = 0;
    std::size_t longest = 0;
    for (int i = 0; i < Count; ++i) {
        // SlotsSearched counts the slots probed for one text.
        const std::size_t searched = list.SlotsSearched("1234.56*3+" + std::to_string(i));
        total += searched;
        longest = std::max(longest, searched);
    }
    // A total of at most 10000 slots for 5000 texts means two probes each on average, and no text
    // may need more than 40.
    EXPECT_LE(total, 2 * Count);
    EXPECT_LE(longest, 40U);
}

TEST(ExpressionList, EveryTextIsFoundAsTheListGrowsAndNoneAfterClearing)
{
    TExpressionList list;
    constexpr int Count = 3000;
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(list.Add("Text_" + std::to_string(i), nullptr), i);
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(list.IndexOf("TEXT_" + std::to_string(i)), i);
    EXPECT_EQ(list.IndexOf("text_" + std::to_string(Count)), -1);
    // After Clear nothing is found, and numbering starts again at 0.
    list.Clear();
    EXPECT_EQ(list.IndexOf("text_0"), -1);
    EXPECT_EQ(list.Add("text_1", nullptr), 0);
    EXPECT_EQ(list.IndexOf("Text_1"), 0);
}

TEST_F(ExpressionParserTest, AnEmptyTextGivesMinusOneAndNoCurrentEntry)
{
    Parser->AddExpression("1");
    // An empty text returns -1 and sets the current index to -1, but the one stored entry stays.
    EXPECT_EQ(Parser->AddExpression(""), -1);
    EXPECT_EQ(Parser->CurrentIndex, -1);
    EXPECT_EQ(Parser->Expressions.Count(), 1);
    // With no current entry, asking for its text raises the list error for index -1.
    EXPECT_EQ(ErrorOf([&] { Parser->CurrentExpressionText(); }), "List index out of bounds (-1)");
}

TEST_F(ExpressionParserTest, ClearingStartsTheIndicesAgainAndKeepsTheVariables)
{
    // The assignment only happens when the expression is evaluated, so x is 4 before clearing.
    Parser->ExpressionValue(Parser->AddExpression("x := 4"));
    Parser->AddExpression("x + 1");
    Parser->ClearExpressions();
    EXPECT_EQ(Parser->CurrentIndex, -1);
    EXPECT_EQ(Parser->CurrentExpression, nullptr);
    EXPECT_EQ(Parser->Expressions.Count(), 0);
    // Clearing removed the compiled texts but kept the variable, so "x * 2" gets index 0 and
    // evaluates to 8.
    EXPECT_EQ(Parser->AddExpression("x * 2"), 0);
    EXPECT_EQ(Parser->ExpressionValue(0), 8);
}

TEST_F(ExpressionParserTest, AFailedCompilationAddsNothing)
{
    Parser->AddExpression("1 + 2");
    // The same bad text is tried twice, so a second attempt must fail the same way rather than
    // find a stored entry.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(ErrorOf([&] { Parser->AddExpression("(1"); }), "Unequal brackets");
    // AddExpression itself raises the division fault here.
    EXPECT_THROW(Parser->AddExpression("2 / 0"), platform::EZeroDivide);
    EXPECT_EQ(Parser->CurrentIndex, 0);
    EXPECT_EQ(Parser->CurrentExpression, Parser->Expressions.Items(0).Expression.get());
    EXPECT_EQ(Parser->Expressions.Count(), 1);
    EXPECT_EQ(Parser->CurrentExpressionText(), "1 + 2");
}

// Index -1 yields not-a-number and its text instead of an error, while 1 and 7 raise the list
// error with the index in the message.
TEST_F(ExpressionParserTest, IndicesOutsideTheListGiveNotANumberOrTheListError)
{
    Parser->AddExpression("1 + 1");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Parser->ExpressionValue(-1)), NegativeNaNBits);
    EXPECT_EQ(Parser->ExpressionText(-1), "-NAN");
    EXPECT_EQ(ErrorOf([&] { Parser->ExpressionValue(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ErrorOf([&] { Parser->ExpressionText(7); }), "List index out of bounds (7)");

    // A truth value compares not-a-number with its windows.
    Parser->AddExpression("1 > 0");
    EXPECT_EQ(ErrorOf([&] { Parser->ExpressionText(-1); }), "Invalid floating point operation");
}

TEST_F(ExpressionParserTest, DisplayTexts)
{
    const struct {
        const char* Text;
        const char* Shown;
    } cases[] = {
        {"1 > 0", "True"},
        {"1 < 0", "False"},
        {"6 and 3", "2"},
        {"not 0", "True"},
        {"1 + 0", "1"},
        {"1/3", "0.3333333333"},
        {"2/3", "0.6666666667"},
        {"-2/3", "-0.6666666667"},
        {"0.1+0.2", "0.3"},
        {"100+10%", "100.1"},
        {"1234567890.125", "1234567890"},
        {"123456789.125", "123456789.1"},
        {"12345678901", "1.23456789E010"},
        {"10^10", "1E010"},
        {"9999999999.5", "1E010"},
        {"0.0001", "0.0001"},
        {"0.00009", "9E-005"},
        {"0", "0"},
        {"arctanh(1)", "INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(*Parser, c.Text), c.Shown) << c.Text;
}

TEST(ExpressionParser, SeparatorsComeFromTheLocale)
{
    // With this object alive, the parser created next reads ',' as the decimal separator and ';'
    // as the list separator.
    const TSeparators separators{',', ';'};
    const auto parser = TCustomExpressionParser::Create<TExpressionParser>();
    EXPECT_EQ(Outcome(*parser, "1,5 * 3"), "4,5");
    // max(1,5; 2) is 2, and 2 / 8 is shown as 0,25.
    EXPECT_EQ(Outcome(*parser, "max(1,5; 2) / 8"), "0,25");
}

TEST_F(ExpressionParserTest, ReplacingAWordRepointsEveryStoredExpression)
{
    // With folding off, the sqrt calls stay in the chains for ReplaceWord to repoint.
    Parser->FoldConstants = false;
    const int first = Parser->AddExpression("sqrt(4)");
    const int second = Parser->AddExpression("sqrt(9) + 1");
    Parser->AddExpression("2 * 3");
    Parser->ReplaceWord(
        "sqrt", std::make_unique<TFunction>("sqrt", "negated", engine::routines::Negate, 1));
    // Each sqrt now negates: -4, and -9 + 1 = -8.
    EXPECT_EQ(Parser->ExpressionValue(first), -4);
    EXPECT_EQ(Parser->ExpressionValue(second), -8);
    // A text compiled after the replacement uses the new word too, giving -16.
    EXPECT_EQ(Parser->AddExpression("sqrt(16)"), 3);
    EXPECT_EQ(Parser->ExpressionValue(3), -16);
}

TEST_F(ExpressionParserTest, AReplacementWithSideEffectsDoesNotRunAfterAFault)
{
    Parser->FoldConstants = false;
    // Evaluating the assignment gives k the value 1 before the faulting expression is compiled.
    Parser->ExpressionValue(Parser->AddExpression("k := 1"));
    const int index = Parser->AddExpression("1/0 + sqr(k)");
    // The replacement adds to k and stores the result in its first operand, so the value of k
    // after the fault shows whether it ran.
    Parser->ReplaceWord("sqr", std::make_unique<TFunction>("sqr", engine::routines::Increment, 1,
                                                           false, 0, TStoring::IntoFirstOperand));
    EXPECT_THROW(Parser->ExpressionValue(index), platform::EZeroDivide);
    // k is still 1, so execution stopped at 1/0 before the replaced word was reached.
    EXPECT_EQ(Outcome(*Parser, "k"), "1");
}

TEST_F(ExpressionParserTest, ARelinkBetweenWordsOfOtherArgumentCountsChangesNothing)
{
    Parser->FoldConstants = false;
    // sqrt takes one argument and max two, which is why relinking one to the other must be
    // refused.
    const int root = Parser->AddExpression("sqrt(4)");
    const int larger = Parser->AddExpression("max(sqrt(1), 2)");
    const TExprRecord* current = Parser->CurrentExpression;
    const auto rootWords = ChainWords(Parser->Expressions.Items(root).Expression.get());
    const auto largerWords = ChainWords(Parser->Expressions.Items(larger).Expression.get());

    TExprWord* sqrt = Word("sqrt");
    TExprWord* max = Word("max");
    // The parser's own exception is caught first so it can be told apart from the general platform
    // error this case expects; the message is compared word for word.
    try {
        Parser->RelinkWord(sqrt, max);
        FAIL() << "no error";
    } catch (const EParserException&) {
        FAIL() << "not the general error";
    } catch (const platform::Exception& error) {
        EXPECT_STREQ(error.what(),
                     "Error in math expression: Cannot replace variable/function "
                     "NFuntionArg doesn't match");
    }
    // After the refusal, the current chain, the words of both chains and their values (sqrt(4) =
    // 2, max(1, 2) = 2) are all as before.
    EXPECT_EQ(Parser->CurrentExpression, current);
    EXPECT_EQ(ChainWords(Parser->Expressions.Items(root).Expression.get()), rootWords);
    EXPECT_EQ(ChainWords(Parser->Expressions.Items(larger).Expression.get()), largerWords);
    EXPECT_EQ(Parser->ExpressionValue(root), 2);
    EXPECT_EQ(Parser->ExpressionValue(larger), 2);
}

}  // namespace
