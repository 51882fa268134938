// The special cases of YLog2X and ArcTangent2 against the x87 unit's fyl2x and fpatan, whose
// semantics they follow: every pair from a set of operands of every class (signed zeros,
// denormals, ±1, infinities, NaNs of both kinds, the encodings the unit refuses), results and
// faults compared bit for bit. Where both operands are ordinary numbers and the exact result
// is not one, the unit's last bit may differ (it does not round correctly): MPFR checks those.
#include "platform/ExtendedFunctions.h"
#include <gtest/gtest.h>

#if defined(__x86_64__)
#include "X87Reference.h"
#include "platform/X87.h"

#include <cstdint>
#include <ios>
#include <ostream>
#include <sstream>
#include <string>
#endif

namespace platform {
namespace {

#if defined(__x86_64__)

std::string Describe(TExtended x)
{
    std::ostringstream text;
    text << std::hex << std::uppercase << x.SignExponent() << ':' << x.Significand();
    return text.str();
}

constexpr std::uint64_t J = std::uint64_t{1} << 63;

// Positive operands of every class; each is taken with both signs.
constexpr TExtended Operands[] = {
    TExtended::FromBits(0x0000, 0),                   // zero
    TExtended::FromBits(0x0000, 1),                   // the smallest denormal
    TExtended::FromBits(0x0000, 0x0123456789ABCDEF),  // a denormal
    TExtended::FromBits(0x0000, J | 5),               // a pseudo-denormal
    TExtended::FromBits(0x0001, J),                   // the smallest normal
    TExtended::FromBits(0x3FFE, J),                   // 1/2
    TExtended::FromBits(0x3FFF, J),                   // 1
    TExtended::FromBits(0x4000, J),                   // 2
    TExtended::FromBits(0x4000, 0xC000000000000000),  // 3
    TExtended::FromBits(0x7FFE, ~std::uint64_t{0}),   // the largest
    TExtended::FromBits(0x7FFF, J),                   // infinity
    TExtended::FromBits(0x7FFF, 0xC000000000000001),  // a quiet NaN
    TExtended::FromBits(0x7FFF, 0xC000000000000002),  // a larger quiet NaN
    TExtended::FromBits(0x7FFF, 0x8000000000000001),  // a signalling NaN
    TExtended::FromBits(0x7FFF, 0x0000000000000001),  // a pseudo-NaN
    TExtended::FromBits(0x7FFF, 0),                   // a pseudo-infinity
    TExtended::FromBits(0x3FFF, 0x4000000000000000),  // an unnormal
};

bool IsOrdinary(TExtended x)
{
    const int exponent = x.SignExponent() & 0x7FFF;
    return exponent != 0x7FFF && (exponent == 0 || (x.Significand() & J) != 0) &&
           x.Significand() != 0;
}

bool IsOne(TExtended x) { return x.SignExponent() == 0x3FFF && x.Significand() == J; }

using Ours = TExtended (*)(TExtended, TExtended) noexcept;
using Theirs = x87::Outcome<long double> (*)(long double, long double);

// Every signed pair (y, x) of the operands that `exact` accepts: ours against the unit's.
template <class Exact>
void CompareSpecialCases(Ours ours, Theirs theirs, Exact exact)
{
    for (const TExtended a : Operands) {
        for (const TExtended b : Operands) {
            for (const TExtended y : {a, -a}) {
                for (const TExtended x : {b, -b}) {
                    if (!exact(y, x))
                        continue;
                    ExtendedFaults = 0;
                    const TExtended mine = ours(y, x);
                    const unsigned faults = ExtendedFaults;
                    const x87::Outcome<long double> unit =
                        theirs(x87unit::FromExtended(x), x87unit::FromExtended(y));
                    const TExtended expected = x87unit::ToExtended(unit.Result);
                    EXPECT_EQ(Describe(mine), Describe(expected))
                        << "y " << Describe(y) << ", x " << Describe(x);
                    EXPECT_EQ(faults, unit.Faults) << "y " << Describe(y) << ", x " << Describe(x);
                }
            }
        }
    }
}

TEST(ElementaryDifferentialTest, YLog2XFollowsFyl2x)
{
    // Ordinary y and positive x other than a power of two make a result that is not exact.
    CompareSpecialCases(YLog2X, x87::YLog2X, [](TExtended y, TExtended x) {
        const bool powerOfTwo = x.Significand() == J;
        return !IsOrdinary(y) || !IsOrdinary(x) || SignBit(x) || powerOfTwo || IsOne(x);
    });
}

TEST(ElementaryDifferentialTest, ArcTangent2FollowsFpatan)
{
    CompareSpecialCases(ArcTangent2, x87::ArcTangent2,
                        [](TExtended y, TExtended x) { return !IsOrdinary(y) || !IsOrdinary(x); });
}

#else

TEST(ElementaryDifferentialTest, NeedsTheX87Unit)
{
    GTEST_SKIP() << "no x87 unit on this processor";
}

#endif

}  // namespace
}  // namespace platform
