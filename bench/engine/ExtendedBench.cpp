// The software extended type against the x87 unit's long double: + − × ÷ √ and the round trip
// from double and back, each over 1024 random operands so that no result is known in advance.
#include "platform/Extended.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

using platform::TExtended;

constexpr std::size_t OperandCount = 1024;  // a power of two: the index wraps with a mask

// Positive doubles over many binades, with full 53-bit significands.
std::vector<double> RandomDoubles(unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> significand(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::vector<double> values(OperandCount);
    for (double& value : values)
        value = std::ldexp(significand(random), exponent(random));
    return values;
}

template <class Number>
std::vector<Number> RandomNumbers(unsigned seed)
{
    const std::vector<double> doubles = RandomDoubles(seed);
    return {doubles.begin(), doubles.end()};
}

long double SquareRootOf(long double x) { return std::sqrt(x); }
TExtended SquareRootOf(TExtended x) { return platform::SquareRoot(x); }

// The wide value is kept, or the compiler would see that the round trip changes nothing.
double RoundTrip(double x)
{
    long double wide = x;
    benchmark::DoNotOptimize(wide);
    return static_cast<double>(wide);
}

double RoundTripExtended(double x)
{
    TExtended wide = x;
    benchmark::DoNotOptimize(wide);
    return wide.ToDouble();
}

template <class Number, class Operation>
void RunBinary(benchmark::State& state, Operation operation)
{
    const std::vector<Number> a = RandomNumbers<Number>(1);
    const std::vector<Number> b = RandomNumbers<Number>(2);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(a[i], b[i]));
        i = (i + 1) & (OperandCount - 1);
    }
}

template <class Number>
void Add(benchmark::State& state)
{
    RunBinary<Number>(state, [](Number x, Number y) { return x + y; });
}

template <class Number>
void Subtract(benchmark::State& state)
{
    RunBinary<Number>(state, [](Number x, Number y) { return x - y; });
}

template <class Number>
void Multiply(benchmark::State& state)
{
    RunBinary<Number>(state, [](Number x, Number y) { return x * y; });
}

template <class Number>
void Divide(benchmark::State& state)
{
    RunBinary<Number>(state, [](Number x, Number y) { return x / y; });
}

template <class Number>
void SquareRoot(benchmark::State& state)
{
    const std::vector<Number> x = RandomNumbers<Number>(3);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SquareRootOf(x[i]));
        i = (i + 1) & (OperandCount - 1);
    }
}

void DoubleRoundTrip(benchmark::State& state, double (*roundTrip)(double))
{
    const std::vector<double> x = RandomDoubles(4);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(roundTrip(x[i]));
        i = (i + 1) & (OperandCount - 1);
    }
}

BENCHMARK_TEMPLATE(Add, long double);
BENCHMARK_TEMPLATE(Add, TExtended);
BENCHMARK_TEMPLATE(Subtract, long double);
BENCHMARK_TEMPLATE(Subtract, TExtended);
BENCHMARK_TEMPLATE(Multiply, long double);
BENCHMARK_TEMPLATE(Multiply, TExtended);
BENCHMARK_TEMPLATE(Divide, long double);
BENCHMARK_TEMPLATE(Divide, TExtended);
BENCHMARK_TEMPLATE(SquareRoot, long double);
BENCHMARK_TEMPLATE(SquareRoot, TExtended);
BENCHMARK_CAPTURE(DoubleRoundTrip, long_double, RoundTrip);
BENCHMARK_CAPTURE(DoubleRoundTrip, TExtended, RoundTripExtended);

}  // namespace
