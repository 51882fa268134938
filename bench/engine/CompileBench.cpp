// Compile time, from the text to the linked chain (folding off), for texts of 1 KB, 100 KB
// and 1 MB: bytes per second staying level across the sizes shows linear growth. ShortTexts
// compiles texts of a few terms into one parser, as the command line does its lines: the time
// per term steps up where a text outgrows the room that its tree keeps on the stack.
// Run: build/bin/engine_bench
#include <benchmark/benchmark.h>

#include <memory_resource>
#include <string>
#include <vector>

#include "CountingDefaultResource.h"
#include "TestDialect.h"

namespace {

// The unit repeated, joined by "+", up to about `size` bytes.
std::string Repeated(std::string_view unit, std::size_t size)
{
    std::string text(unit);
    while (text.size() + unit.size() + 1 <= size)
        text.append("+").append(unit);
    return text;
}

std::string Nested(std::size_t size)
{
    const std::size_t depth = (size - 1) / 2;
    return std::string(depth, '(') + "1" + std::string(depth, ')');
}

// Each run compiles into a new parser. One compile before the runs brings the heap to its
// working size, so that the figures leave out the system's first touch of fresh pages.
void Compile(benchmark::State& state, const std::string& text)
{
    TCustomExpressionParser::Create<testdialect::TTestParser>()->AddExpression(text);
    for (auto _ : state) {
        state.PauseTiming();
        auto parser = TCustomExpressionParser::Create<testdialect::TTestParser>();
        parser->FoldConstants = false;
        state.ResumeTiming();
        parser->AddExpression(text);
        state.PauseTiming();
        parser.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Arithmetic(benchmark::State& state)
{
    Compile(state, Repeated("1+2*3-4", static_cast<std::size_t>(state.range(0))));
}

void BracketGroups(benchmark::State& state)
{
    Compile(state, Repeated("(1+2)*(3-max(4,5))", static_cast<std::size_t>(state.range(0))));
}

void NestedBrackets(benchmark::State& state)
{
    Compile(state, Nested(static_cast<std::size_t>(state.range(0))));
}

// Distinct texts `1234.56*3+N` with further terms `*3+N`, compiled into one parser as the
// command line compiles its lines; a fresh parser now and then keeps its store of texts and
// literals at a working size. heap_bytes_per_text stays 0 while a text fits the room of its
// tree, and ns_per_term steps up where it stops fitting.
void ShortTexts(benchmark::State& state)
{
    constexpr int TextsPerParser = 1000;
    const auto terms = static_cast<int>(state.range(0));
    std::vector<std::string> texts(TextsPerParser, "1234.56");
    for (int n = 0; n < TextsPerParser; ++n)
        for (int term = 0; term < terms; ++term)
            texts[n] += "*3+" + std::to_string(n);
    const auto newParser = [] {
        auto parser = TCustomExpressionParser::Create<testdialect::TTestParser>();
        parser->FoldConstants = false;
        return parser;
    };
    auto parser = newParser();
    const TCountingDefaultResource heap;
    int next = 0;
    for (auto _ : state) {
        parser->AddExpression(texts[next]);
        if (++next == TextsPerParser) {
            state.PauseTiming();
            parser = newParser();
            next = 0;
            state.ResumeTiming();
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_term"] = benchmark::Counter(
        iterations * terms, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heap_bytes_per_text"] = static_cast<double>(heap.Bytes) / iterations;
}

constexpr std::int64_t KB = 1024;

BENCHMARK(Arithmetic)->Arg(KB)->Arg(100 * KB)->Arg(1024 * KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BracketGroups)->Arg(KB)->Arg(100 * KB)->Arg(1024 * KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(NestedBrackets)->Arg(KB)->Arg(100 * KB)->Arg(1024 * KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShortTexts)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(32);

}  // namespace
