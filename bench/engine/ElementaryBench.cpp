// The correctly rounded elementary functions of the extended type (platform/ExtendedFunctions.h)
// next to the x87 instructions they replace and to the C library's long double functions: ns
// per call over 1024 random arguments, so that no result is known in advance.
#include "platform/ExtendedFunctions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using platform::TExtended;

constexpr std::size_t ArgumentCount = 1024;  // a power of two: the index wraps with a mask

// Doubles x with |x| between 2^low and 2^high, with full significands and random signs.
std::vector<double> RandomDoubles(unsigned seed, int low, int high, bool positive = false)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> significand(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(low, high - 1);
    std::bernoulli_distribution negative(positive ? 0.0 : 0.5);
    std::vector<double> values(ArgumentCount);
    for (double& value : values)
        value = std::ldexp(negative(random) ? -significand(random) : significand(random),
                           exponent(random));
    return values;
}

template <class Number>
std::vector<Number> Converted(const std::vector<double>& values)
{
    return {values.begin(), values.end()};
}

template <class Number, class Function>
void RunUnary(benchmark::State& state, const std::vector<double>& arguments, Function function)
{
    const std::vector<Number> x = Converted<Number>(arguments);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(x[i]));
        i = (i + 1) & (ArgumentCount - 1);
    }
}

template <class Number, class Function>
void RunBinary(benchmark::State& state, const std::vector<double>& first,
               const std::vector<double>& second, Function function)
{
    const std::vector<Number> a = Converted<Number>(first);
    const std::vector<Number> b = Converted<Number>(second);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(a[i], b[i]));
        i = (i + 1) & (ArgumentCount - 1);
    }
}

// Angles of everyday size, and large ones up to 2^62.
const std::vector<double> Angles = RandomDoubles(1, -4, 10);
const std::vector<double> LargeAngles = RandomDoubles(2, 20, 62);
const std::vector<double> Powers = RandomDoubles(3, -6, 7);
const std::vector<double> Factors = RandomDoubles(4, -1, 1);
const std::vector<double> Logarithms = RandomDoubles(5, -40, 40, true);
const std::vector<double> Ordinates = RandomDoubles(6, -10, 10);
const std::vector<double> Abscissas = RandomDoubles(7, -10, 10);

void Sine(benchmark::State& state) { RunUnary<TExtended>(state, Angles, platform::Sine); }
void SineLarge(benchmark::State& state) { RunUnary<TExtended>(state, LargeAngles, platform::Sine); }
void Cosine(benchmark::State& state) { RunUnary<TExtended>(state, Angles, platform::Cosine); }
void Tangent(benchmark::State& state) { RunUnary<TExtended>(state, Angles, platform::Tangent); }
void Exp2(benchmark::State& state) { RunUnary<TExtended>(state, Powers, platform::Exp2); }
void YLog2X(benchmark::State& state)
{
    RunBinary<TExtended>(state, Factors, Logarithms, platform::YLog2X);
}
void ArcTangent2(benchmark::State& state)
{
    RunBinary<TExtended>(state, Ordinates, Abscissas, platform::ArcTangent2);
}

// Each argument waits for the previous result, as a step of an expression waits for the one
// before it: the time from an argument to its result, where the loops above let calls overlap.
void SineChained(benchmark::State& state)
{
    const std::vector<TExtended> x = Converted<TExtended>(Angles);
    std::size_t i = 0;
    for (auto _ : state) {
        // A sine of these angles is normal, the top bit of its significand set: i + 1.
        i = (i + (platform::Sine(x[i]).Significand() >> 63)) & (ArgumentCount - 1);
    }
}

void Sinl(benchmark::State& state)
{
    RunUnary<long double>(state, Angles, [](long double x) { return sinl(x); });
}
void SinlLarge(benchmark::State& state)
{
    RunUnary<long double>(state, LargeAngles, [](long double x) { return sinl(x); });
}
void Cosl(benchmark::State& state)
{
    RunUnary<long double>(state, Angles, [](long double x) { return cosl(x); });
}
void Tanl(benchmark::State& state)
{
    RunUnary<long double>(state, Angles, [](long double x) { return tanl(x); });
}
void Exp2l(benchmark::State& state)
{
    RunUnary<long double>(state, Powers, [](long double x) { return exp2l(x); });
}
void Log2l(benchmark::State& state)
{
    RunBinary<long double>(state, Factors, Logarithms,
                           [](long double y, long double x) { return y * log2l(x); });
}
void Atan2l(benchmark::State& state)
{
    RunBinary<long double>(state, Ordinates, Abscissas,
                           [](long double y, long double x) { return atan2l(y, x); });
}

BENCHMARK(Sine);
BENCHMARK(SineChained);
BENCHMARK(Sinl);
BENCHMARK(SineLarge);
BENCHMARK(SinlLarge);
BENCHMARK(Cosine);
BENCHMARK(Cosl);
BENCHMARK(Tangent);
BENCHMARK(Tanl);
BENCHMARK(Exp2);
BENCHMARK(Exp2l);
BENCHMARK(YLog2X);
BENCHMARK(Log2l);
BENCHMARK(ArcTangent2);
BENCHMARK(Atan2l);

#if defined(__x86_64__)
// The instructions, as the engine uses them (engine/X87.h is beyond this benchmark's reach).
long double Fsin(long double x)
{
    __asm__("fsin" : "+t"(x));
    return x;
}
long double Fcos(long double x)
{
    __asm__("fcos" : "+t"(x));
    return x;
}
long double Fptan(long double x)
{
    long double one;
    long double result;
    __asm__("fptan" : "=t"(one), "=u"(result) : "0"(x));
    benchmark::DoNotOptimize(one);
    return result;
}
// 2^x as the engine's e^x forms it: f2xm1 of the fraction, fscale by the integer part.
long double F2xm1Fscale(long double x)
{
    long double whole;
    __asm__("frndint" : "=t"(whole) : "0"(x));
    long double fraction = x - whole;
    __asm__("f2xm1" : "+t"(fraction));
    long double power = fraction + 1.0L;
    __asm__("fscale" : "+t"(power) : "u"(whole));
    return power;
}
long double Fyl2x(long double y, long double x)
{
    __asm__("fyl2x" : "+t"(x) : "u"(y) : "st(1)");
    return x;
}
long double Fpatan(long double y, long double x)
{
    __asm__("fpatan" : "+t"(x) : "u"(y) : "st(1)");
    return x;
}

void X87Fsin(benchmark::State& state) { RunUnary<long double>(state, Angles, Fsin); }
void X87Fcos(benchmark::State& state) { RunUnary<long double>(state, Angles, Fcos); }
void X87Fptan(benchmark::State& state) { RunUnary<long double>(state, Angles, Fptan); }
void X87F2xm1Fscale(benchmark::State& state) { RunUnary<long double>(state, Powers, F2xm1Fscale); }
void X87Fyl2x(benchmark::State& state)
{
    RunBinary<long double>(state, Factors, Logarithms, Fyl2x);
}
void X87Fpatan(benchmark::State& state)
{
    RunBinary<long double>(state, Ordinates, Abscissas, Fpatan);
}

BENCHMARK(X87Fsin);
BENCHMARK(X87Fcos);
BENCHMARK(X87Fptan);
BENCHMARK(X87F2xm1Fscale);
BENCHMARK(X87Fyl2x);
BENCHMARK(X87Fpatan);
#endif

}  // namespace
