/*
 * Tests TCStyleParser's switch between a C-like dialect and the standard one. The C-like
 * vocabulary replaces standard words with function forms and C operators; switching back must
 * rebuild the standard vocabulary word for word, relink stored expressions to the new words and
 * keep the current expression and its index. Switching to the dialect already in force must leave
 * the vocabulary untouched. The fixture's Parser keeps state across Outcome calls, so a variable
 * assigned in one text is visible to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "ParserFixture.h"

namespace {

// The outcome when % gets one operand, as in 50%.
constexpr const char* TooFewArguments =
    "Error in math expression: Syntax error: function or operand has too few arguments";

class CStyleParserTest : public ParserTest<TCStyleParser> {
protected:
    // Each text is checked in order and named on failure; variables persist between texts, so the
    // order matters.
    void ExpectOutcomes(std::initializer_list<std::pair<const char*, const char*>> cases)
    {
        for (const auto& [text, outcome] : cases)
            EXPECT_EQ(Outcome(*Parser, text), outcome) << text;
    }

    // Null when the vocabulary has no word of that name.
    const TExprWord* Word(std::string_view name) const
    {
        const auto [found, index] = Parser->Vocabulary.FindKey(name);
        return found ? Parser->Vocabulary.Items(index) : nullptr;
    }

    // Copies the word pointers, for comparing the vocabulary before and after a switch.
    std::vector<TExprWord*> Words() const
    {
        const auto words = Parser->Vocabulary.List();
        return {words.begin(), words.end()};
    }
};

TEST_F(CStyleParserTest, ANewParserSpeaksTheCLikeDialect)
{
    EXPECT_TRUE(Parser->CStyle());
    // Each C-like word with its class, priority, argument count and description; a priority above
    // 0 marks an operator.
    const struct {
        const char* Text;
        const std::type_info& Class;
        int Priority;
        int Args;
        const char* Description;
    } words[] = {
        {"fact", typeid(TFunction), 0, 1, "factorial"},
        {"div", typeid(TFunction), 0, 2, "integer division"},
        {"perc", typeid(TFunction), 0, 1, "percentage"},
        {"%", typeid(TFunction), 30, 2, ""},
        {"||", typeid(TBooleanFunction), 70, 2, ""},
        {"&&", typeid(TBooleanFunction), 70, 2, ""},
        {"==", typeid(TBooleanFunction), 50, 2, ""},
        {"=", typeid(TFunction), 200, 2, ""},
        {"!=", typeid(TBooleanFunction), 50, 2, ""},
        {"!", typeid(TBooleanFunction), 60, 1, ""},
    };
    for (const auto& expected : words) {
        const auto* word = dynamic_cast<const TFunction*>(Word(expected.Text));
        ASSERT_NE(word, nullptr) << expected.Text;
        EXPECT_EQ(typeid(*word), expected.Class) << expected.Text;
        EXPECT_EQ(word->Priority, expected.Priority) << expected.Text;
        EXPECT_EQ(word->IsOperator(), expected.Priority > 0) << expected.Text;
        EXPECT_EQ(word->ArgumentCount(), expected.Args) << expected.Text;
        EXPECT_EQ(word->GetDescription(), expected.Description) << expected.Text;
    }
    // Standard words the C-like dialect replaces must be gone.
    for (const char* gone : {"mod", "or", "and", ":=", "<>", "not"})
        EXPECT_EQ(Word(gone), nullptr) << gone;
    EXPECT_EQ(Parser->Vocabulary.Count(), 63);
    EXPECT_EQ(Parser->Constants.Count(), 0);  // no new word was left out of the vocabulary

    // % is binary, so 50% fails; && and || on 6 and 3 give 2 and 7; the x assigned by one text
    // serves the next.
    ExpectOutcomes({
        {"5 == 5", "True"},
        {"7 % 3", "1"},
        {"perc(50)", "0.5"},
        {"fact(4)", "24"},
        {"div(7, 2)", "3"},
        {"50%", TooFewArguments},
        {"x = 2", "2"},
        {"x * 3", "6"},
        {"!0", "True"},
        {"6 && 3", "2"},
        {"6 || 3", "7"},
        {"1 != 2", "True"},
        {"2 ^ 3", "8"},
        {"'a' == 'a'", "== is not a valid string operand"},
    });
}

TEST_F(CStyleParserTest, TheStandardDialectIsTheStandardVocabularyWordForWord)
{
    Parser->SetCStyle(false);
    EXPECT_FALSE(Parser->CStyle());
    // A fresh standard parser is the reference; words are compared index by index, so their order
    // must match too.
    const auto standard = TCustomExpressionParser::Create<TExpressionParser>();
    ASSERT_EQ(Parser->Vocabulary.Count(), standard->Vocabulary.Count());
    for (int index = 0; index < standard->Vocabulary.Count(); ++index) {
        const TExprWord& word = *Parser->Vocabulary.Items(index);
        const TExprWord& expected = *standard->Vocabulary.Items(index);
        EXPECT_EQ(word.Name, expected.Name);
        EXPECT_EQ(typeid(word), typeid(expected)) << expected.Name;
        EXPECT_EQ(word.EvalRoutine, expected.EvalRoutine) << expected.Name;
        EXPECT_EQ(word.ArgumentCount(), expected.ArgumentCount()) << expected.Name;
        EXPECT_EQ(word.IsOperator(), expected.IsOperator()) << expected.Name;
        EXPECT_EQ(word.GetDescription(), expected.GetDescription()) << expected.Name;
        EXPECT_EQ(word.HasSideEffects(), expected.HasSideEffects()) << expected.Name;
        // Only functions carry a priority to compare.
        if (const auto* function = dynamic_cast<const TFunction*>(&expected)) {
            EXPECT_EQ(dynamic_cast<const TFunction&>(word).Priority, function->Priority)
                << expected.Name;
        }
    }
    // The C-like words vanish once the standard dialect is back.
    for (const char* gone : {"fact", "perc", "==", "!=", "&&", "||"})
        EXPECT_EQ(Word(gone), nullptr) << gone;

    ExpectOutcomes({
        {"5 = 5", "True"},
        {"7 mod 3", "1"},
        {"50%", "0.5"},
        {"4!", "24"},
        {"7 div 2", "3"},
        {"x := 2", "2"},
        {"x * 3", "6"},
    });
}

TEST_F(CStyleParserTest, StoredExpressionsFollowTheSwitch)
{
    // With folding off, the stored remainder keeps its operator word at the root, which the mod
    // check reads.
    Parser->FoldConstants = false;
    const int remainder = Parser->AddExpression("7 % 3");
    const int factorial = Parser->AddExpression("fact(3)");
    const int assignment = Parser->AddExpression("z = 4");
    Parser->SetCStyle(false);

    EXPECT_EQ(Parser->ExpressionValue(remainder), 1);
    // After the switch the stored remainder points at the standard mod word.
    EXPECT_EQ(Parser->Expressions.Items(remainder).Expression->Word, Word("mod"));
    EXPECT_EQ(Parser->ExpressionValue(factorial), 6);
    EXPECT_EQ(Parser->ExpressionValue(assignment), 4);
    // The assignment still took effect: z holds 4 under the standard dialect.
    EXPECT_EQ(Outcome(*Parser, "z"), "4");
    // Adding the same text again returns the existing index instead of a new entry.
    EXPECT_EQ(Parser->AddExpression("7 % 3"), remainder);
    EXPECT_EQ(Parser->ExpressionText(remainder), "1");
}

// Relinking every stored expression leaves the current one where AddExpression put it, so a
// value formatted after the switch is read against the right expression.
TEST_F(CStyleParserTest, ASwitchKeepsTheCurrentExpressionAndEveryDisplayText)
{
    Parser->FoldConstants = false;
    Parser->SetCStyle(false);
    const std::pair<const char*, const char*> texts[] = {
        {"1 = 1", "True"}, {"6 and 3", "2"}, {"2 < 1", "False"}, {"7 mod 3", "1"}, {"50%", "0.5"}};
    for (const auto& [text, shown] : texts)
        Parser->AddExpression(text);
    // Re-adding the first text returns its existing index and makes that expression current.
    const int current = Parser->AddExpression("1 = 1");

    for (const bool on : {true, false}) {
        Parser->SetCStyle(on);
        EXPECT_EQ(Parser->CurrentExpression, Parser->Expressions.Items(current).Expression.get());
        // FormatValue reads the current expression, a comparison, so the value 1 shows as True.
        EXPECT_EQ(Parser->FormatValue(1, 10), "True");
        for (int index = 0; index < std::ssize(texts); ++index)
            EXPECT_EQ(Parser->ExpressionText(index), texts[index].second) << texts[index].first;
        EXPECT_EQ(Parser->CurrentIndex, current);
        EXPECT_EQ(Parser->CurrentExpression, Parser->Expressions.Items(current).Expression.get());
    }
}

TEST_F(CStyleParserTest, SwitchingToTheDialectInForceChangesNothing)
{
    Parser->AddExpression("7 % 3");
    for (const bool on : {true, false}) {
        Parser->SetCStyle(on);
        // Setting the dialect already in force must not rebuild: the word pointers stay the same
        // objects.
        const std::vector<TExprWord*> before = Words();
        Parser->SetCStyle(on);
        EXPECT_EQ(Words(), before);
        EXPECT_EQ(Parser->CStyle(), on);
    }
    // The stored expression still evaluates after four switches.
    EXPECT_EQ(Parser->ExpressionValue(0), 1);
}

}  // namespace
