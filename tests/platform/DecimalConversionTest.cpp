/*
 * Tests two decimal conversions of the extended type. LeadingDigits turns significand × 2^power
 * into 18 decimal digits and an exponent, so that 1 × 2^0 becomes 0.100000000000000000 × 10^1.
 * NearestExtended rounds a digit string times a power of ten to the nearest extended value and
 * reports overflow and underflow. Fixed cases pin down ties, carries and the ends of the range. On
 * x86-64, where long double has the same 80-bit format, random cases are checked against printf
 * and strtold.
 */
#include "platform/DecimalConversion.h"

#include "LongDouble.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace platform {
namespace {

// Each case gives 18 digits with the value read as 0.d₁…d₁₈ × 10^Exponent. For example,
// 1000000000000000015 keeps 100000000000000001 and drops a 5, an exact tie. The kept digit is odd,
// so it rounds up to …002.
TEST(LeadingDigits, RoundTheExactValueHalfToEven)
{
    struct Case {
        std::uint64_t Significand;
        int Power;
        std::uint64_t Digits;
        int Exponent;
    };
    // 9999999999999999995 keeps eighteen 9s and drops a 5, a tie on an odd digit. Rounding up
    // carries to 10^18, one digit too many, so the digits become 1 followed by zeros and the
    // exponent rises from 19 to 20.
    const Case cases[] = {
        {1, 0, 100000000000000000, 1},
        {1, -1, 500000000000000000, 0},
        {1'000'000'000'000'000'005, 0, 100000000000000000, 19},  // a tie, to the even digit
        {1'000'000'000'000'000'015, 0, 100000000000000002, 19},
        {1'000'000'000'000'000'016, 0, 100000000000000002, 19},
        {9'999'999'999'999'999'995u, 0, 100000000000000000, 20},  // carried into a new digit
        {1, -16445, 364519953188247460, -4950},                   // the smallest denormal
    };
    for (const auto& c : cases) {
        const TLeadingDigits leading = LeadingDigits(c.Significand, c.Power);
        EXPECT_EQ(leading.Digits, c.Digits) << c.Significand << " × 2^" << c.Power;
        EXPECT_EQ(leading.Exponent, c.Exponent) << c.Significand << " × 2^" << c.Power;
    }
}

// Compares encodings rather than values, so a sign on zero and NaN payloads count.
bool SameBits(TExtended a, TExtended b)
{
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

TEST(NearestExtended, RoundsTiesToEvenAndReportsTheRange)
{
    const std::string tail(12'000, '0');
    struct Case {
        const char* Name;
        std::string Digits;
        std::int64_t Exponent;
        TExtended Expected;
        bool Overflow;
        bool Underflow;
    };
    // The value is the digits as an integer times 10^Exponent. 2^64 + 1 and 2^64 + 3 lie halfway
    // between neighbours two apart in a 64-bit significand, so each rounds to the neighbour whose
    // last bit is 0.
    const Case cases[] = {
        {"1", "1", 0, TExtended::FromBits(0x3FFF, 1ull << 63), false, false},
        {"2^64 + 1, a tie", "18446744073709551617", 0, TExtended::FromBits(0x403F, 1ull << 63),
         false, false},
        {"2^64 + 3, a tie", "18446744073709551619", 0,
         TExtended::FromBits(0x403F, (1ull << 63) + 2), false, false},
        {"just above the tie 2^64 + 1, in the 12 002nd digit", "18446744073709551617" + tail + "1",
         -12'001, TExtended::FromBits(0x403F, (1ull << 63) + 1), false, false},
        {"1 + 10^-12 001", "1" + tail + "1", -12'001, TExtended::FromBits(0x3FFF, 1ull << 63),
         false, false},
        {"the smallest denormal, rounded", "36451995318824746025", -4970, TExtended::FromBits(0, 1),
         false, true},
        {"1e5000", "1", 5000, TExtended::FromBits(0x7FFF, 1ull << 63), true, false},
        {"1e-5000", "1", -5000, TExtended::FromBits(0, 0), false, true},
        {"000", "000", 7, TExtended::FromBits(0, 0), false, false},
    };
    for (const auto& c : cases) {
        const TNearestExtended nearest = NearestExtended(false, c.Digits, c.Exponent);
        EXPECT_TRUE(SameBits(nearest.Value, c.Expected)) << c.Name;
        EXPECT_EQ(nearest.Overflow, c.Overflow) << c.Name;
        EXPECT_EQ(nearest.Underflow, c.Underflow) << c.Name;
    }
    // The sign is kept even for zero: the sign bit set, every other bit zero.
    EXPECT_TRUE(SameBits(NearestExtended(true, "0", 0).Value, TExtended::FromBits(0x8000, 0)));
}

#if defined(__x86_64__)
// Over the whole range of the format, denormals included: the digits printf prints.
TEST(LeadingDigits, AreThoseThatPrintfGivesAtEveryMagnitude)
{
    std::mt19937_64 random(4951);
    for (int n = 0; n < 10'000; ++n) {
        // Odd n takes a full 64-bit significand. Even n shifts it right by a random amount so that
        // short significands are tried too. The final "| 1" keeps it nonzero.
        const std::uint64_t significand = n % 2 ? random() | 1 : (random() >> (random() % 64)) | 1;
        // Powers from −16445 to 16320, so the random cases reach from the smallest denormal to the
        // top of the range; any that overflow to infinity are skipped.
        const int power = static_cast<int>(random() % (16320 + 16445 + 1)) - 16445;
        const long double value = std::ldexp(static_cast<long double>(significand), power);
        if (std::isinf(value))
            continue;
        char printed[64];
        // %.17Le prints one digit before the point and 17 after, the same 18 digits LeadingDigits
        // gives.
        std::snprintf(printed, sizeof printed, "%.17Le", value);
        std::string digits(printed, std::strchr(printed, 'e'));
        digits.erase(1, 1);  // the point
        // printf's exponent is for d.ddd; adding 1 converts it to the 0.ddd form. For example, 1
        // prints as 1.00000000000000000e+00, giving exponent 1.
        const int exponent = std::atoi(std::strchr(printed, 'e') + 1) + 1;
        const TLeadingDigits leading = LeadingDigits(significand, power);
        ASSERT_EQ(std::to_string(leading.Digits), digits) << printed;
        ASSERT_EQ(leading.Exponent, exponent) << printed;
    }
}

__extension__ using UInt128 = unsigned __int128;

// The do-while makes 0 print as "0" rather than as an empty string.
std::string DecimalText(UInt128 x)
{
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
        x /= 10;
    } while (x != 0);
    return text;
}

// Random digits at every magnitude, long runs of digits, and exact ties between two
// neighbours: the value, its sign and the range error are those of strtold.
TEST(NearestExtended, AgreesWithTheCLibraryAtEveryMagnitude)
{
    std::mt19937_64 random(16445);
    for (int n = 0; n < 20'000; ++n) {
        std::string digits;
        std::int64_t exponent = 0;
        // The odd multiplier has exactly 65 significant bits, one more than the significand holds.
        // Divided by 2^j, it therefore lies exactly halfway between two extended neighbours.
        if (n % 4 == 3) {  // (2m + 1) × 2^-j = (2m + 1) × 5^j × 10^-j, halfway between two
            const int j = 1 + static_cast<int>(random() % 27);
            UInt128 tie = (UInt128{random() | 1ull << 63} << 1) | 1;
            for (int k = 0; k < j; ++k)
                tie *= 5;
            digits = DecimalText(tie);
            exponent = -j;
        } else {
            // Every hundredth case uses 12 000 to 12 199 digits; the rest use 1 to 40.
            const std::size_t length = n % 100 == 0 ? 12'000 + random() % 200 : 1 + random() % 40;
            for (std::size_t k = 0; k < length; ++k)
                digits += static_cast<char>('0' + random() % 10);
            // Subtracting the length makes digits × 10^exponent about 10^(r − 4980) for r below
            // 9930. The magnitudes tried therefore run past both ends of the extended range.
            exponent = static_cast<std::int64_t>(random() % 9'930) - 4'980 -
                       static_cast<std::int64_t>(length);
        }
        const bool negative = n % 3 == 0;
        const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
        // strtold only sets errno, so it is cleared first and an earlier ERANGE cannot leak into
        // this case.
        errno = 0;
        const long double expected = std::strtold(text.c_str(), nullptr);
        const bool outOfRange = errno == ERANGE;
        const TNearestExtended nearest = NearestExtended(negative, digits, exponent);
        const long double value = LongDoubleOf(FromExtended(nearest.Value));
        // Only the 10 bytes of the 80-bit value are compared; the padding of long double is left
        // out.
        ASSERT_EQ(std::memcmp(&value, &expected, 10), 0) << text.substr(0, 60);
        // ERANGE with an infinite result is overflow, and ERANGE with a finite result is
        // underflow.
        ASSERT_EQ(nearest.Overflow, outOfRange && std::isinf(expected)) << text.substr(0, 60);
        ASSERT_EQ(nearest.Underflow, outOfRange && !std::isinf(expected)) << text.substr(0, 60);
    }
}
#endif

}  // namespace
}  // namespace platform
