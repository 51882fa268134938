#include "calculator/UpCaseAmount.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Short, medium and full-length amounts, with and without runs of zeros. Each amount is
// written again and again, so after the first call its tidied text is a kept one.
void BM_AmountToUpCase(benchmark::State& state, double amount)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator::AmountToUpCase(amount));
}

BENCHMARK_CAPTURE(BM_AmountToUpCase, zero, 0.0);
BENCHMARK_CAPTURE(BM_AmountToUpCase, cents, 0.55);
BENCHMARK_CAPTURE(BM_AmountToUpCase, thousands, 2854.50);
BENCHMARK_CAPTURE(BM_AmountToUpCase, hundred_million, 100000000.00);
BENCHMARK_CAPTURE(BM_AmountToUpCase, sparse_trillion, 1000100000000.00);
BENCHMARK_CAPTURE(BM_AmountToUpCase, full_field, 9999999999999.99);

// Amounts of 15 digits whose zero digits follow every one of the 2^15 patterns in turn: far
// more than the kept texts hold, so nearly every call runs the tidying rules. Beside
// full_field above, this is the gain of the kept texts; tidied_per_call counts the runs.
void BM_CentsToUpCaseNewPatterns(benchmark::State& state)
{
    std::vector<std::int64_t> amounts;
    for (std::int64_t pattern = 0; pattern < 1 << 15; ++pattern) {
        std::int64_t cents = 0;
        for (int position = 14; position >= 0; --position)
            cents = cents * 10 + ((pattern >> position & 1) != 0 ? 9 : 0);
        amounts.push_back(cents);
    }
    const std::uint64_t tidiedBefore = calculator::UpCaseTidyingCount();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculator::CentsToUpCase(amounts[next]));
        next = (next + 1) % amounts.size();
    }
    state.counters["tidied_per_call"] =
        static_cast<double>(calculator::UpCaseTidyingCount() - tidiedBefore) /
        static_cast<double>(state.iterations());
}

BENCHMARK(BM_CentsToUpCaseNewPatterns);

}  // namespace

BENCHMARK_MAIN();
