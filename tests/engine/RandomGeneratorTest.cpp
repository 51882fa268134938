/*
 * Tests the engine's random generator. SetUp resets the seed before each test, so the first three
 * draws of Random are fixed multiples of 2^-32. Over 20000 draws, RandG's sample mean and standard
 * deviation must lie within 0.05 of those requested, and a zero deviation returns the mean
 * exactly.
 */
#include "engine/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RandomSeed.h"

namespace engine {
namespace {

class RandomGeneratorTest : public testing::Test {
protected:
    void SetUp() override { ResetRandomSeed(); }
};

TEST_F(RandomGeneratorTest, SequenceFromTheInitialSeed)
{
    EXPECT_EQ(platform::ToDouble(Random()), 0x1p-32);
    EXPECT_EQ(platform::ToDouble(Random()), 134775814 * 0x1p-32);
    EXPECT_EQ(platform::ToDouble(Random()), 3698175007 * 0x1p-32);
}

TEST_F(RandomGeneratorTest, RandGDrawsFromTheNormalDistribution)
{
    constexpr int Draws = 20000;
    constexpr double Mean = 5;
    constexpr double Deviation = 2;
    double sum = 0;
    double sumOfSquares = 0;
    for (int i = 0; i < Draws; ++i) {
        const double deviate = platform::ToDouble(RandG(Mean, Deviation));
        sum += deviate;
        sumOfSquares += deviate * deviate;
    }
    const double mean = sum / Draws;
    EXPECT_NEAR(mean, Mean, 0.05);
    // The deviation is computed as the square root of the mean of the squares minus the square of
    // the mean.
    EXPECT_NEAR(std::sqrt(sumOfSquares / Draws - mean * mean), Deviation, 0.05);
    EXPECT_EQ(platform::ToDouble(RandG(Mean, 0)), Mean);
}

}  // namespace
}  // namespace engine
