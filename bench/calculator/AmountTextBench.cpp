#include "platform/DecimalConversion.h"
#include "platform/FormatFloat.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>

namespace {

// The amount of the command line's 1234.56*3+N lines: its two decimals and its general text,
// with digits from 128-bit integers.
constexpr double Amount = 1234.56 * 3 + 1000;

void BM_FormatTwoDecimals(benchmark::State& state, double value)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::FormatTwoDecimals(value, 15));
}

void BM_FormatGeneral(benchmark::State& state, double value)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::FormatGeneral(value, 10));
}

// Just below 2^-6 the digits take the long way, LeadingDigits' arbitrary precision.
BENCHMARK_CAPTURE(BM_FormatTwoDecimals, amount, Amount);
BENCHMARK_CAPTURE(BM_FormatTwoDecimals, long_way, 0.0156);
BENCHMARK_CAPTURE(BM_FormatGeneral, amount, Amount);
BENCHMARK_CAPTURE(BM_FormatGeneral, long_way, 0.0156);

// The long way alone for the amount's digits, which the 128-bit integers spare it.
void BM_LeadingDigitsOfTheAmount(benchmark::State& state)
{
    const auto bits = std::bit_cast<std::uint64_t>(Amount);
    const std::uint64_t significand = (bits << 11) | (std::uint64_t{1} << 63);
    const int power = static_cast<int>(bits >> 52) - 1023 - 63;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::LeadingDigits(significand, power));
}

BENCHMARK(BM_LeadingDigitsOfTheAmount);

}  // namespace

BENCHMARK_MAIN();
