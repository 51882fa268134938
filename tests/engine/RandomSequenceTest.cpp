/*
 * Checks that random and randg draw nothing when a fault earlier in the same expression stops it.
 * After two faulting evaluations, "random" still yields the first three values of the reset
 * sequence.
 */
#include <gtest/gtest.h>

#include "ParserFixture.h"
#include "RandomSeed.h"

namespace {

TEST(RandomWord, DrawsTheSequenceFromTheInitialSeedAndNothingAfterAFault)
{
    engine::ResetRandomSeed();
    // Fixes '.' as the decimal separator and ',' as the list separator, so "randg(0, 1)" parses
    // whatever the locale.
    const TSeparators separators{'.', ','};
    const auto parser = TCustomExpressionParser::Create<TExpressionParser>();
    // With folding off, the faults come from ExpressionValue, not from compilation.
    parser->FoldConstants = false;
    for (const char* text : {"1/0 + random", "0/0 + randg(0, 1)"})
        EXPECT_THROW(parser->ExpressionValue(parser->AddExpression(text)), platform::EMathError)
            << text;

    const int index = parser->AddExpression("random");
    EXPECT_EQ(parser->ExpressionValue(index), 0x1p-32);
    EXPECT_EQ(parser->ExpressionValue(index), 134775814 * 0x1p-32);
    EXPECT_EQ(parser->ExpressionValue(index), 3698175007 * 0x1p-32);
}

}  // namespace
