/*
 * Drives the expression parser through the EngineTest fixture, checking values, compiled chains,
 * constant folding, error messages, nesting limits, stack and heap use, and the replacement of
 * words. A compile tokenizes the text, checks and resolves the words, builds a tree, and links its
 * operations in post order into a chain of TExprRecord. Each record reads its arguments through
 * pointers, either to a constant's value or to an earlier record's Result, and ExecuteChain runs
 * the chain. The Folding suite runs its cases with FoldConstants both on and off, and both modes
 * must give the same results. Later tests check what ReplaceWord and DefineStringFunction do to
 * chains that were compiled earlier.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <string>
#include <typeinfo>

#include "../support/CountingDefaultResource.h"
#include "../support/Emulation.h"
#include "EngineFixture.h"

namespace {

using WordList = std::vector<std::string>;

std::string Repeat(std::string_view text, int times)
{
    std::string repeated;
    // Builds the deep inputs, for example 100 000 opening brackets, in one allocation.
    repeated.reserve(text.size() * times);
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The constant word whose value a record's slot reads, if it is one of the parser's.
const TExprWord* ConstantAt(const TTestParser& parser, const double* address)
{
    for (const TExprWord* word : parser.Constants.List())
        if (const_cast<TExprWord*>(word)->ValuePtr() == address)
            return word;
    return nullptr;
}

class Folding : public EngineTest, public testing::WithParamInterface<bool> {
protected:
    // Set before each test body, so every case compiles under the parameter's folding mode.
    void SetUp() override { Parser->FoldConstants = GetParam(); }
};

TEST_P(Folding, OperatorsBindByPriorityAndAssociateToTheLeft)
{
    // 2 ^ 3 ^ 2 gives 64, that is (2^3)^2 and not 2^9 = 512, so ^ associates left; -2 ^ 2 gives 4,
    // so prefix minus binds tighter than ^; not 1 = 2 gives 1, so = binds before not.
    struct {
        const char* Text;
        double Value;
    } cases[] = {
        {"7", 7},
        {"1 + 2 * 3 - 4", 3},
        {"8 - 3 - 2", 3},
        {"8 / 2 / 2", 2},
        {"2 ^ 3 ^ 2", 64},
        {"2 ^ 3.0 ^ 2.0", 64},
        {"-2 ^ 2", 4},
        {"2 * -3 + 1", -5},
        {"(((5)))", 5},
        {"(1 + 2) * (3 + 4)", 21},
        {"((1 + 2)) * 3", 9},
        {"max(1, max(5, 2))", 5},
        {"max((1), (2 + 3) * 2)", 10},
        {"not 1 = 2", 1},
        {"3 ! + 1", 7},
        {"2 * 3 !", 12},
        {"-(2 + 3)", -5},
        {"pi * 2", 2 * 3.141592653589793},
        {"pos('b', 'abc') + 1", 3},
        {"'ABC' = 'abc'", 1},
        {"'b' = 'a'", 0},
    };
    // EXPECT_EQ on doubles asks for exact equality, which holds here because each expected value
    // is computed the same way or is an integer.
    for (const auto& c : cases)
        EXPECT_EQ(Parser->Evaluate(c.Text), c.Value) << c.Text;
}

TEST_P(Folding, OperandsThatNoOperatorJoinsAreErrorsNotDropped)
{
    struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"2 sin(0)", "Missing operator between 2 and sin"},
        {"1 + 2 sin(0)", "Missing operator between 2 and sin"},
        {"x sin(0)", "Missing operator between x and sin"},
        {"(1) sin(0)", "Missing operator between ) and sin"},
        {"3 ! 2", "Missing operator between ! and 2"},
        {"3 ! sin(0)", "Missing operator between ! and sin"},
        {"max(1, 2) pos('c', 'abc')", "Missing operator between ) and pos"},
        {"sin(0, 5)", "sin takes 1 argument, not 2"},
        {"max(1, 2, 3)", "max takes 2 arguments, not 3"},
        {"max(1, 2, 3, 4, 5, 6)", "max takes 2 arguments, not 6"},
        {"max(1, 2, 3, 4, 5, 6, 7)", "max has more than 6 arguments"},
    };
    // Each text must throw, because a result would mean an operand had been silently dropped; the
    // message names the tokens on each side of the gap, such as ) or !.
    for (const auto& c : cases) {
        try {
            Parser->Evaluate(c.Text);
            ADD_FAILURE() << c.Text << " compiled";
        } catch (const EParserException& error) {
            EXPECT_EQ(error.what(), "Error in math expression: " + std::string(c.Message))
                << c.Text;
        }
    }
}

TEST_P(Folding, AVariableKeepsItsValueAcrossExpressions)
{
    // An unassigned variable reads as NaN; := stores 3 and returns it, and the next expression
    // sees the stored value.
    EXPECT_TRUE(std::isnan(Parser->Evaluate("x + 1")));
    EXPECT_EQ(Parser->Evaluate("x := 3"), 3);
    EXPECT_EQ(Parser->Evaluate("x * 2"), 6);
}

TEST_P(Folding, AVaryingWordGivesANewValueAtEachRun)
{
    // tick gives 1 and then 2 here, so the same chain returns 2 and then 3, and folding must not
    // freeze its value.
    Parser->AddExpression("tick + 1");
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 2);
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 3);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, Folding, testing::Bool());

TEST_F(EngineTest, TheWorkedExampleLinksIntoAChainInPostOrder)
{
    Parser->FoldConstants = false;
    Parser->AddExpression("1 + 2 * 3 - 4");
    // Post order for 1 + 2 * 3 - 4: * first, then + using its result, then -; literal leaves add
    // no records.
    EXPECT_EQ(ChainWords(), (WordList{"*", "+", "-"}));
    const TExprRecord* times = Parser->CurrentExpression;
    const TExprRecord* plus = times->Next;
    const TExprRecord* minus = plus->Next;
    // Literals are read in place; operations read their operands' results.
    EXPECT_EQ(ConstantAt(*Parser, times->Args[0])->Name, "2");
    EXPECT_EQ(ConstantAt(*Parser, times->Args[1])->Name, "3");
    EXPECT_EQ(ConstantAt(*Parser, plus->Args[0])->Name, "1");
    // Args are pointers, so + reads times->Result at the moment it runs, and post order makes sure
    // that value is already computed.
    EXPECT_EQ(plus->Args[1], &times->Result);
    EXPECT_EQ(minus->Args[0], &plus->Result);
    EXPECT_EQ(ConstantAt(*Parser, minus->Args[1])->Name, "4");
    EXPECT_EQ(minus->Next, nullptr);
    // 2 * 3 = 6, then 1 + 6 = 7, then 7 - 4 = 3.
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 3);
    EXPECT_EQ(times->Result, 6);
    EXPECT_EQ(plus->Result, 7);
}

TEST_F(EngineTest, ChainsHoldOnlyTheOperationsTheyRun)
{
    Parser->FoldConstants = false;
    struct {
        const char* Text;
        WordList Chain;
    } cases[] = {
        {"(((5)))", {"5"}},
        {"(1 + 2) * (3 + 4)", {"+", "+", "*"}},
        {"-5", {"-@"}},
        {"3 !", {"!"}},
        {"sin(2 + 3)", {"+", "sin"}},
        {"pos('a', 'b') = 0", {"pos", "="}},
    };
    // A lone literal still takes one record, brackets take none, prefix minus appears as -@ rather
    // than -, and the literal arguments of pos take no records.
    for (const auto& c : cases) {
        Parser->AddExpression(c.Text);
        EXPECT_EQ(ChainWords(), c.Chain) << c.Text;
    }
}

TEST_F(EngineTest, PrefixAndPostfixOperatorsTakeTheirOperandInTheFirstSlot)
{
    struct {
        const char* Text;
        WordList Children;  // the root's children, by slot
    } cases[] = {
        {"-5", {"5"}},
        {"3 !", {"3"}},
        {"1 - 2", {"1", "2"}},
        {"sin(0)", {"0"}},
    };
    // Runs the compile's steps one at a time; BuildTree takes the words by move, and tree must
    // outlive root.
    for (const auto& c : cases) {
        std::unique_ptr<TExprCollection> words = Parser->Tokenize(c.Text);
        Parser->CheckAndResolve(*words);
        TExprTree tree;
        const TExprNode* root = Parser->BuildTree(tree, std::move(words), c.Text);
        WordList children;
        // Children is indexed by slot and empty slots are skipped, so a unary operand is at slot 0
        // whether the operator comes before or after it.
        for (const TExprNode* child : root->Children)
            if (child)
                children.push_back(child->Word->Name);
        EXPECT_EQ(children, c.Children) << c.Text;
    }
}

TEST_F(EngineTest, FoldingLeavesOneConstantRecordOrKeepsTheVaryingWords)
{
    Parser->AddExpression("2 * 3");
    ASSERT_EQ(ChainWords().size(), 1u);
    // typeid of the dereferenced word checks its dynamic type: 2 * 3 folds into one
    // TDoubleConstant record that holds 6 in Args[0].
    EXPECT_EQ(typeid(*Parser->CurrentExpression->Word), typeid(TDoubleConstant));
    EXPECT_EQ(*Parser->CurrentExpression->Args[0], 6);
    EXPECT_FALSE(Parser->ResultIsBoolean());

    Parser->AddExpression("x + 2 * 3");
    // Only the + that reads x remains; its first argument points straight at x's value, and 2 * 3
    // has folded to a constant.
    EXPECT_EQ(ChainWords(), (WordList{"+"}));
    EXPECT_EQ(Parser->CurrentExpression->Args[0],
              Parser->Vocabulary.Items(Parser->Vocabulary.FindKey("x").Index)->ValuePtr());
    EXPECT_EQ(*Parser->CurrentExpression->Args[1], 6);

    Parser->AddExpression("tick * (1 + 1) + max(1, 2)");
    // tick varies, so tick and the operations that depend on it stay, while (1 + 1) and max(1, 2)
    // fold.
    EXPECT_EQ(ChainWords(), (WordList{"tick", "*", "+"}));

    Parser->AddExpression("1 = 1");
    // A folded comparison becomes a TBooleanConstant, so the result is still marked boolean;
    // adding 0 to a comparison makes the result a number.
    EXPECT_EQ(typeid(*Parser->CurrentExpression->Word), typeid(TBooleanConstant));
    EXPECT_TRUE(Parser->ResultIsBoolean());
    Parser->AddExpression("'a' = 'b'");
    EXPECT_TRUE(Parser->ResultIsBoolean());
    Parser->FoldConstants = false;
    Parser->AddExpression("1 = 1");
    EXPECT_TRUE(Parser->ResultIsBoolean());
    Parser->AddExpression("(1 = 1) + 0");
    EXPECT_FALSE(Parser->ResultIsBoolean());
}

TEST_F(EngineTest, AnArithmeticFaultRaisesWhileFoldingOrWhileRunning)
{
    // Folding evaluates 1 / 0 during the compile, so the fault surfaces as a compile error.
    EXPECT_EQ(CompileError("1 / 0"), "Floating point division by zero");
    // The first subtree in the order of the walk raises, before one nested deeper.
    EXPECT_EQ(CompileError("(1 / 0) + x * (0 / 0)"), "Floating point division by zero");
    // With the order reversed, 0 / 0 is met first and gives the invalid-operation message instead.
    EXPECT_EQ(CompileError("x * (0 / 0) + (1 / 0)"), "Invalid floating point operation");

    Parser->FoldConstants = false;
    // Without folding, 1 / 0 compiles and only fails when the chain runs.
    ASSERT_EQ(CompileError("2 + 1 / 0"), "no error");
    for (int run = 0; run < 2; ++run) {  // the chain stays and runs again
        try {
            Parser->ExecuteChain(Parser->CurrentExpression);
            ADD_FAILURE();
        } catch (const platform::EZeroDivide& error) {
            EXPECT_STREQ(error.what(), "Floating point division by zero");
        }
    }
}

// Every failure of tokenizing, checking and tree building, with its message.
TEST_F(EngineTest, MalformedExpressionsRaiseTheirMessages)
{
    struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"(1", "Unequal brackets"},
        {"1))", "Unequal brackets"},
        {"2 3", "Error in math expression: 2 two space limited variables/constants"},
        {"2 pi", "Error in math expression: 2 two space limited variables/constants"},
        {"1.2.3", "Error in math expression: 1.2 two space limited variables/constants"},
        {"'it''s'", "Error in math expression: 'it' two space limited variables/constants"},
        {"a && b", "Error in math expression: a two space limited variables/constants"},
        {"foo(1)", "Error in math expression: foo is an unknown function"},
        {"()", "Error in math expression: Empty brackets ()"},
        {"max()", "Error in math expression: Empty brackets ()"},
        {"1)+(", "Error in math expression: Empty brackets ()"},
        {"1 + (", "Unequal brackets"},
        {"(1)(2)", "Error in math expression: Missing operand between )("},
        {"(1)2", "Error in math expression: Missing operand between ) and constant/variable"},
        {"(1)x", "Error in math expression: Missing operand between ) and constant/variable"},
        {"2(1)", "Error in math expression: Missing operand between constant/variable and ("},
        {"pi(1)", "Error in math expression: Missing operand between constant/variable and ("},
        {"'a' + 'b'", "+ is not a valid string operand"},
        {"'a' max 'b'", "max is not a valid string operand"},
        {"2e", "'2e' is not a valid floating point value"},
        {"1 + .", "'.' is not a valid floating point value"},
        {"1e999", "'1e999' is not a valid floating point value"},
        {"$123456789", "'$123456789' is not a valid integer value"},
        {"$ff.5", "'$ff.5' is not a valid integer value"},
        {"1 +",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        {"sin",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        {"max(1)",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        {"not",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        {"1 , 2", "Error in math expression: Syntax error in expression 1 , 2"},
        {"1,000+2", "Error in math expression: Syntax error in expression 1,000+2"},
        {"  X ,\r\nY ", "Error in math expression: Syntax error in expression   X ,\r\nY "},
        {"(1 , 2) + 3", "Error in math expression: Syntax error in expression (1 , 2) + 3"},
    };
    // A comma outside a function's brackets is a syntax error whose message quotes the whole text
    // unchanged, spaces and line breaks included, so 1,000 is not read as a number.
    for (const auto& c : cases)
        EXPECT_EQ(CompileError(c.Text), c.Message) << c.Text;
}

// Inputs the basic rules leave without a result; each is rejected with its own message.
TEST_F(EngineTest, InputsWithoutADefinedResultAreRejected)
{
    struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"not not",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        {"1 + not not",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        {"sin 5", "Error in math expression: sin must be followed by ("},
        {"2 sin", "Error in math expression: sin must be followed by ("},
        {"", "Error in math expression: Empty expression"},
        {" \r\n\t", "Error in math expression: Empty expression"},
        {"max(1, 2, 3, 4, 5, 6, 7)", "Error in math expression: max has more than 6 arguments"},
        {"max(1,)", "Error in math expression: Empty argument of max"},
        {"max(, 1)", "Error in math expression: Empty argument of max"},
        {",", "Error in math expression: , is not an operand"},
        {"(,)", "Error in math expression: , is not an operand"},
        // A missing operand is reported before a node met earlier that has nothing to compute.
        {"(,) +",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        {"1 + ) * ( 2", "Error in math expression: Syntax error in expression 1 + ) * ( 2"},
        {"1 + ) + sin(1 sin", "Error in math expression: ) is not an operand"},
        {"'abc'", "Error in math expression: 'abc' is a string, not a number"},
        {"'a' + 1", "Error in math expression: 'a' is a string, not a number"},
        {"max('a', 1)", "Error in math expression: 'a' is a string, not a number"},
        {"pos", "Error in math expression: pos takes one or two string arguments"},
        {"pos + 1", "Error in math expression: pos takes one or two string arguments"},
        {"pos(1)", "Error in math expression: pos takes one or two string arguments"},
        {"pos('a', 1)", "Error in math expression: pos takes one or two string arguments"},
        {"pos 'a'", "Error in math expression: pos takes one or two string arguments"},
        {"pos('a' + 'b')", "Error in math expression: pos takes one or two string arguments"},
        {"pos('a', 'b', 'c')", "Error in math expression: pos takes one or two string arguments"},
        {"pos('a', 'b', 'c', 'd')",
         "Error in math expression: pos takes one or two string arguments"},
        // Outside a string function's call two literals around a separator stay a comparison.
        {"max('a', 'b')", ", is not a valid string operand"},
    };
    for (const auto& c : cases) {
        // The base class compiles any text, the empty one included.
        std::string message = "no error";
        try {
            // Calls Compile alone, so every message comes from compilation and none from running a
            // chain.
            Parser->Compile(c.Text);
        } catch (const EParserException& error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.Message) << c.Text;
    }
}

TEST_F(EngineTest, DeepInputGivesAResultOrAClearErrorWithoutExhaustingTheStack)
{
    constexpr int Deep = 100'000;
    // Redundant brackets and chains of prefix operators this deep still compile, while the nested
    // forms below hit the limit.
    EXPECT_EQ(Parser->Evaluate(Repeat("(", Deep) + "1" + Repeat(")", Deep)), 1);
    // 100 001 minus signs give -5, and 100 000 spaced ones give 5; not works the same way, with an
    // even count giving 0 and an odd one 1.
    EXPECT_EQ(Parser->Evaluate(Repeat("-", Deep + 1) + "5"), -5);
    EXPECT_EQ(Parser->Evaluate(Repeat("- ", Deep) + "5"), 5);
    EXPECT_EQ(Parser->Evaluate(Repeat("not ", Deep) + "0"), 0);
    EXPECT_EQ(Parser->Evaluate(Repeat("not ", Deep + 1) + "0"), 1);
    for (const bool fold : {false, true}) {
        Parser->FoldConstants = fold;
        // 100 000 repetitions of +1 after 0 make one long left-leaning chain that sums to 100 000,
        // with folding on and off.
        EXPECT_EQ(Parser->Evaluate("0" + Repeat("+1", Deep)), Deep);
        EXPECT_EQ(Parser->Evaluate("x := 0" + Repeat("+1", Deep)), Deep);
        // 900 levels of (1+ stay under the limit, and 900 ones plus the inner 1 give 901.
        EXPECT_EQ(Parser->Evaluate(Repeat("(1+", 900) + "1" + Repeat(")", 900)), 901);
    }
    // At 100 000 levels, nesting through sin(, -( or 1+( gives the nesting error.
    for (const std::string& text : {Repeat("-(", Deep) + "1" + Repeat(")", Deep),
                                    Repeat("1+(", Deep) + "1" + Repeat(")", Deep),
                                    Repeat("sin(", Deep) + "1" + Repeat(")", Deep)})
        EXPECT_EQ(CompileError(text), "Error in math expression: Expression nested too deeply");
}

// Runs `work` on a thread of its own with a stack of `bytes`, and waits for it.
void RunOnStack(std::size_t bytes, std::function<void()> work)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    // A captureless lambda converts to the C function pointer pthread_create needs, and the
    // std::function is passed by its address.
    const auto run = [](void* task) -> void* {
        (*static_cast<std::function<void()>*>(task))();
        return nullptr;
    };
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, run, &work);
    // The attributes are destroyed before creation is checked, so they are freed whether or not
    // the thread started.
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(created, 0);
    // Joining keeps work and what it captures alive for the whole run, since the thread reaches
    // them only through a pointer to the local.
    pthread_join(thread, nullptr);
}

// Nesting that a large stack rejects at its fixed limit must also be rejected, not crash, on
// a stack too small to reach that limit; shallow nesting still compiles there.
TEST_F(EngineTest, TheNestingLimitHoldsOnSmallStacks)
{
    SKIP_UNDER_EMULATOR("a thread it starts never runs there");
    constexpr int Deep = 1023;
    // On each of the three stack sizes the 1023-deep texts must give the nesting error instead of
    // overflowing the stack.
    for (const std::size_t kilobytes : {384, 128, 64}) {
        SCOPED_TRACE(std::to_string(kilobytes) + " KB of stack");
        RunOnStack(kilobytes * 1024, [this] {
            for (const char* opening : {"sin(", "-(", "1+("})
                EXPECT_EQ(CompileError(Repeat(opening, Deep) + "1" + Repeat(")", Deep)),
                          "Error in math expression: Expression nested too deeply");
            // 10 levels of (1+ give 11 even on the smallest stack.
            EXPECT_EQ(Parser->Evaluate(Repeat("(1+", 10) + "1" + Repeat(")", 10)), 11);
        });
    }
}

// The tree, its tables and the walks over it stay within the room the compile keeps on its
// stack for a usual text; only a long one takes more from the heap.
TEST_F(EngineTest, AUsualTextCompilesWithinTheRoomOfItsTree)
{
    const TCountingDefaultResource heap;
    for (const bool fold : {false, true}) {
        Parser->FoldConstants = fold;
        EXPECT_EQ(Parser->Evaluate("1234.56*3+7"), 3710.68);
        EXPECT_EQ(Parser->Evaluate("max(1, (2 + 3) * 4) - sin(0) / 2 ^ 3"), 20);
    }
    // heap.Bytes is zero after both usual texts in both folding modes, and only the 101-term sum
    // raises it.
    EXPECT_EQ(heap.Bytes, 0u);
    EXPECT_EQ(Parser->Evaluate(Repeat("1+", 100) + "1"), 101);
    EXPECT_GT(heap.Bytes, 0u);
}

TEST_F(EngineTest, ReplacingAWordRepointsTheCompiledChains)
{
    Parser->FoldConstants = false;
    // The chain's index is kept so that Chain can fetch it again after the words under it are
    // replaced.
    const int maxIndex = Parser->AddExpression("max(2, 3) + pi");
    // The key MAX finds max in any case, and the replacement carries the name min, so afterwards
    // max is missing and min is found.
    Parser->ReplaceWord(
        "MAX",
        std::make_unique<TFunction>(
            "min", "",
            [](TExprRecord* Rec) { Rec->Result = std::min(*Rec->Args[0], *Rec->Args[1]); }, 2));
    Parser->ReplaceWord("pi", std::make_unique<TConstant>("pi", "", 10));
    EXPECT_FALSE(Parser->Vocabulary.FindKey("max").Found);
    EXPECT_TRUE(Parser->Vocabulary.FindKey("min").Found);
    // The old chain now computes min(2, 3) + 10 = 12.
    EXPECT_EQ(Parser->ExecuteChain(Parser->Chain(maxIndex)), 12);
    Parser->AddExpression("pi");
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 10);
    Parser->AddExpression("x");  // a chain that is one constant record, repointed below
    Parser->ReplaceWord("x", std::make_unique<TConstant>("x", "", 4));
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 4);
    Parser->ClearExpressions();
    // After ClearExpressions a new compile sees only min and the new pi.
    EXPECT_EQ(Parser->Evaluate("min(2, 3) + pi"), 12);
}

TEST_F(EngineTest, AReplacementThatCannotStandInForTheOldWordChangesNothing)
{
    Parser->FoldConstants = false;
    Parser->AddExpression("max(2, 3)");
    try {
        // max takes 2 arguments and the replacement takes 1; the catch order shows that the error
        // is the base platform::Exception, not EParserException.
        Parser->ReplaceWord("max", std::make_unique<TFunction>("max", "", testdialect::Sine, 1));
        ADD_FAILURE();
    } catch (const EParserException&) {
        ADD_FAILURE() << "not the base exception";
    } catch (const platform::Exception& error) {
        EXPECT_STREQ(
            error.what(),
            "Error in math expression: Cannot replace variable/function NFuntionArg doesn't match");
    }
    // Replacing a constant with a function is refused too, and so is a null replacement.
    EXPECT_THROW(
        Parser->ReplaceWord("pi", std::make_unique<TFunction>("pi", "", testdialect::Tick, 0)),
        platform::Exception);
    EXPECT_THROW(Parser->ReplaceWord("max", nullptr), platform::Exception);
    // After the refusals the old chain still gives max(2, 3) = 3, and new compiles still use the
    // original max and pi.
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 3);
    EXPECT_EQ(Parser->Evaluate("max(1, 2) + pi"), 2 + 3.141592653589793);
}

TEST_F(EngineTest, AReplacementWhoseNameIsTakenStaysAliveForTheChainsRepointedToIt)
{
    Parser->FoldConstants = false;
    Parser->AddExpression("sin(0) + 1");
    // sin becomes a one-argument negation named max, a name already taken; the chain computes -0 +
    // 1 = 1, and a new compile of max(1, 2) still finds the two-argument max.
    Parser->ReplaceWord("sin", std::make_unique<TFunction>("max", "", testdialect::Negate, 1));
    EXPECT_FALSE(Parser->Vocabulary.FindKey("sin").Found);
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 1);
    EXPECT_EQ(Parser->Evaluate("max(1, 2)"), 2);
}

TEST_F(EngineTest, RedefiningAStringFunctionLeavesEarlierCallsAlone)
{
    Parser->FoldConstants = false;
    Parser->AddExpression("pos('b', 'abc')");
    Parser->DefineStringFunction("pos", "", [](std::string_view, std::string_view) { return 9.0; });
    // The chain compiled earlier still returns 2, the position of b in abc, while a new compile
    // calls the new function and gets 9.
    EXPECT_EQ(Parser->ExecuteChain(Parser->CurrentExpression), 2);
    EXPECT_EQ(Parser->Evaluate("pos('b', 'abc')"), 9);
}

TEST_F(EngineTest, TheBaseClassAddsAndClearsOneChain)
{
    class TBareParser : public TCustomExpressionParser {
    public:
        explicit TBareParser(TConstruction construction) : TCustomExpressionParser(construction) {}
        std::string CurrentExpressionText() const override { return {}; }

    protected:
        void BuildVocabulary() override
        {
            // + is the only word in the vocabulary, which is enough for 1 + 2.
            Vocabulary.InsertItem(new TFunction("+", testdialect::Add, 2, true, 40));
        }
    };
    const auto parser = TCustomExpressionParser::Create<TBareParser>();
    // Empty text adds no chain and returns -1, so CurrentExpression stays null.
    EXPECT_EQ(parser->AddExpression(""), -1);
    // The result is compared as a bit pattern, so the exact value returned for a missing chain is
    // checked rather than a floating-point equality.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(parser->ExecuteChain(parser->CurrentExpression)),
              0xFFF8000000000000u);  // no chain
    // Each add returns 0, so this class keeps one chain at a time.
    EXPECT_EQ(parser->AddExpression("1 + 2"), 0);
    EXPECT_EQ(parser->ExecuteChain(parser->CurrentExpression), 3);
    parser->ClearExpressions();
    EXPECT_EQ(parser->CurrentExpression, nullptr);
    EXPECT_EQ(parser->AddExpression("2 + 2"), 0);  // released with the parser
}

}  // namespace
