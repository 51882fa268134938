// Interim elementary functions: the x87 unit's instructions with the argument reduction and
// the formulas the engine has always used, so that every result keeps its bits. Its successor,
// ExtendedFunctions.cpp, computes them with integers on every processor;
// platform/CMakeLists.txt names the one that is built.
#if !defined(__x86_64__) && !defined(__i386__)
#error \
    "platform/ExtendedFunctions.cpp is missing: until it is there, the elementary functions of the extended type need the x87 unit of an x86 processor"
#endif

#include "ExtendedFunctions.h"

#include "X87.h"

#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// The result as TExtended, the faults its instructions raised moved into ExtendedFaults: the
// unit's flags are left clear.
TExtended Moved(long double result)
{
    if (const unsigned faults = x87unit::PendingFaultsAfter(result)) {
        ExtendedFaults |= faults;
        x87unit::ClearFaults();
    }
    return x87unit::ToExtended(result);
}

long double Operand(TExtended x) { return x87unit::FromExtended(x); }

// The fraction of the exponent through f2xm1, the integer part through fscale.
long double PowerOfTwo(long double exponent)
{
    if (std::isinf(exponent))  // exact limits; the split below would make ∞ − ∞ of them
        return std::signbit(exponent) ? 0.0L : exponent;
    const long double whole = x87unit::RoundToIntegral(exponent);
    return x87unit::Scale(x87unit::Exp2Minus1(exponent - whole) + 1.0L, whole);
}

// x = q·π/2 + r with |r| ≤ π/4, where the x87 instructions are exact to the last bit. π/2 is
// held in three parts; the first two have 32 significant bits, so their products with a
// quarter-turn count below 2^32 are exact. Farther out the C library reduces exactly.
constexpr long double TwoOverPi = 0xA2F9836E4E44152Ap-64L;
constexpr long double HalfPiHigh = 0xC90FDAA2p-31L;
constexpr long double HalfPiMiddle = 0x85A308D3p-65L;
constexpr long double HalfPiLow = 0x98CC51701B839A25p-132L;
constexpr long double ExactReductionLimit = 0x1p32L;

bool IsReducedHere(long double x) { return std::isless(std::fabs(x), ExactReductionLimit); }

struct QuarterTurns {
    long double Remainder;
    unsigned Quadrant;
};

QuarterTurns ReduceToQuarterTurns(long double x)
{
    const long double turns = x87unit::RoundToIntegral(x * TwoOverPi);
    // No turn at all: the reduction leaves x itself (−0 becomes +0, as in −0 − 0 · π/2).
    if (turns == 0.0L)
        return {x + 0.0L, 0};
    const long double remainder =
        ((x - turns * HalfPiHigh) - turns * HalfPiMiddle) - turns * HalfPiLow;
    return {remainder, static_cast<unsigned>(x87unit::RoundToInt64(turns) & 3)};
}

// sin r = 2t / (1 + t²) with t = tan(r/2): on some processors fsin of a small argument takes
// three times as long as fptan or fcos.
long double SineOfRemainder(long double remainder)
{
    const long double tangent = x87unit::Tangent(remainder / 2.0L);
    return 2.0L * tangent / (1.0L + tangent * tangent);
}

long double SineOfTurns(QuarterTurns turns)
{
    switch (turns.Quadrant) {
    case 0:
        return SineOfRemainder(turns.Remainder);
    case 1:
        return x87unit::Cosine(turns.Remainder);
    case 2:
        return -SineOfRemainder(turns.Remainder);
    default:
        return -x87unit::Cosine(turns.Remainder);
    }
}

long double CosineOfTurns(QuarterTurns turns)
{
    return SineOfTurns({turns.Remainder, (turns.Quadrant + 1) & 3});
}

long double TangentOfTurns(QuarterTurns turns)
{
    const long double tangent = x87unit::Tangent(turns.Remainder);
    return turns.Quadrant & 1 ? -1.0L / tangent : tangent;
}

long double SineOf(long double x)
{
    return IsReducedHere(x) ? SineOfTurns(ReduceToQuarterTurns(x)) : std::sin(x);
}

long double CosineOf(long double x)
{
    return IsReducedHere(x) ? CosineOfTurns(ReduceToQuarterTurns(x)) : std::cos(x);
}

long double TangentOf(long double x)
{
    return IsReducedHere(x) ? TangentOfTurns(ReduceToQuarterTurns(x)) : std::tan(x);
}

}  // namespace

TExtended Exp2(TExtended x) { return Moved(PowerOfTwo(Operand(x))); }

TExtended YLog2X(TExtended y, TExtended x)
{
    return Moved(x87unit::YLog2X(Operand(y), Operand(x)));
}

TExtended ArcTangent2(TExtended y, TExtended x)
{
    return Moved(x87unit::ArcTangent2(Operand(y), Operand(x)));
}

TExtended Sine(TExtended x) { return Moved(SineOf(Operand(x))); }
TExtended Cosine(TExtended x) { return Moved(CosineOf(Operand(x))); }
TExtended Tangent(TExtended x) { return Moved(TangentOf(Operand(x))); }

}  // namespace platform
