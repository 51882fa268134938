#pragma once
// Amounts in cents that sweep the 15 digits of the uppercase field, and the first fault a
// check finds among them.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace calculator::sweeps {

inline constexpr std::int64_t LargestCents = 999'999'999'999'999;

// The 15 digits of the field: a zero where the pattern's bit is clear, else a non-zero digit
// that changes with the position and with `shift`.
inline std::int64_t CentsOfPattern(std::uint32_t pattern, int shift)
{
    std::int64_t cents = 0;
    for (int position = 0; position < 15; ++position)
        cents = cents * 10 + ((pattern >> position & 1) != 0 ? (position * shift + 1) % 9 + 1 : 0);
    return cents;
}

inline std::vector<std::int64_t> CentsFromTo(std::int64_t first, std::int64_t last)
{
    std::vector<std::int64_t> amounts;
    for (std::int64_t cents = first; cents <= last; ++cents)
        amounts.push_back(cents);
    return amounts;
}

// Within 1 000 cents of every power of ten from 10^4 on, where runs of zeros meet the units.
inline std::vector<std::int64_t> CentsAroundPowersOfTen()
{
    std::vector<std::int64_t> amounts;
    for (std::int64_t power = 10'000; power <= LargestCents; power *= 10) {
        const std::vector<std::int64_t> around =
            CentsFromTo(power - 1'000, std::min(power + 1'000, LargestCents));
        amounts.insert(amounts.end(), around.begin(), around.end());
    }
    return amounts;
}

// Random amounts of every length, about half of their digits zero.
inline std::vector<std::int64_t> CentsWithManyZeros(int count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> length(1, 15), digit(1, 9);
    std::bernoulli_distribution zero(0.5);
    std::vector<std::int64_t> amounts;
    for (int i = 0; i < count; ++i) {
        std::int64_t cents = digit(random);
        for (int n = length(random); n > 1; --n)
            cents = cents * 10 + (zero(random) ? 0 : digit(random));
        amounts.push_back(cents);
    }
    return amounts;
}

// The cents and the fault of the first amount for which `check` names one; empty for none.
template <class Check>
std::string FirstFault(const std::vector<std::int64_t>& amounts, Check check)
{
    for (const std::int64_t cents : amounts)
        if (const std::string fault = check(cents); !fault.empty())
            return std::to_string(cents) + ": " + fault;
    return {};
}

}  // namespace calculator::sweeps
