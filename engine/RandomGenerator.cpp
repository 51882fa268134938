#include "RandomGenerator.h"

#include "StandardMath.h"

#include <cstdint>

namespace engine {
namespace {

std::uint32_t RandSeed = 0;

}  // namespace

// Declared for the tests alone (tests/support/RandomSeed.h): the program never resets it.
void ResetRandomSeed() { RandSeed = 0; }

TReal Random()
{
    RandSeed = RandSeed * 134775813u + 1u;
    return platform::RealFromInt64(RandSeed) * platform::RealFromParts(1, -32);
}

TReal RandG(double mean, double deviation)
{
    TReal u;
    TReal s;
    do {
        u = 2.0 * Random() - 1.0;
        const TReal v = 2.0 * Random() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0);
    return platform::SquareRoot(-2.0 * math_detail::NaturalLogarithm(s) / s) * u * deviation + mean;
}

}  // namespace engine
