// The parser's lookups as they grow:
// - naming n new variables, their names arriving in ascending or in descending order, for
//   30 000 and 300 000 names: time per name staying level across the sizes, and alike in both
//   orders, shows O(n log n) growth;
// - finding a stored text among 1 000 through the expression list's hash index, beside the
//   linear case-insensitive scan it replaces;
// - finding a word of the standard vocabulary: a one-character name, whose place the
//   vocabulary keeps, beside a longer one that it searches for;
// - reading the word at an index: one that the vocabulary's tree remembers, beside every
//   index in turn, more than it remembers.
// Run: build/bench/vocabulary_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/CStyleParser.h"
#include "engine/ExpressionList.h"

namespace {

// Names of one length, so that their order is that of their numbers.
std::vector<std::string> Names(std::int64_t count, bool descending)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (std::int64_t number = 0; number < count; ++number) {
        char name[24];
        std::snprintf(name, sizeof name, "v%07lld",
                      static_cast<long long>(descending ? count - number : number));
        names.emplace_back(name);
    }
    return names;
}

// Each name is one text compiled by a new parser; the stored texts are cleared now and then,
// as a long run of the command line does, so that only the vocabulary grows.
void NameVariables(benchmark::State& state, bool descending)
{
    const std::vector<std::string> names = Names(state.range(0), descending);
    for (auto _ : state) {
        state.PauseTiming();
        auto parser = TCustomExpressionParser::Create<TCStyleParser>();
        parser->FoldConstants = false;
        state.ResumeTiming();
        for (std::size_t at = 0; at < names.size(); ++at) {
            parser->AddExpression(names[at]);
            if (at % 1000 == 999)
                parser->ClearExpressions();
        }
        state.PauseTiming();
        parser.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Ascending(benchmark::State& state) { NameVariables(state, false); }
void Descending(benchmark::State& state) { NameVariables(state, true); }

constexpr int StoredTexts = 1000;

char LowerAZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view first, std::string_view second)
{
    return std::ranges::equal(first, second,
                              [](char a, char b) { return LowerAZ(a) == LowerAZ(b); });
}

// Stored texts like a ledger's lines, each found by a text of other letter case.
struct TStoredTexts {
    TStoredTexts()
    {
        for (int number = 0; number < StoredTexts; ++number) {
            const std::string text = "Price*3+" + std::to_string(number);
            List.Add(text, nullptr);
            Sought.push_back("PRICE*3+" + std::to_string(number));
        }
    }
    TExpressionList List;
    std::vector<std::string> Sought;
};

void HashIndex(benchmark::State& state)
{
    const TStoredTexts stored;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stored.List.IndexOf(stored.Sought[next]));
        next = (next + 1) % stored.Sought.size();
    }
}

// The scan the index replaces: every entry from the first, compared ignoring case.
void LinearScan(benchmark::State& state)
{
    const TStoredTexts stored;
    std::size_t next = 0;
    for (auto _ : state) {
        int found = -1;
        for (int index = 0; index < stored.List.Count() && found < 0; ++index)
            if (SameIgnoringCase(stored.List.Items(index).Text, stored.Sought[next]))
                found = index;
        benchmark::DoNotOptimize(found);
        next = (next + 1) % stored.Sought.size();
    }
}

std::unique_ptr<TCStyleParser> StandardParser()
{
    auto parser = TCustomExpressionParser::Create<TCStyleParser>();
    parser->SetCStyle(false);
    return parser;
}

void FindWord(benchmark::State& state, std::string_view name)
{
    const auto parser = StandardParser();
    for (auto _ : state)
        benchmark::DoNotOptimize(parser->Vocabulary.FindKey(name));
}

void OneCharacterName(benchmark::State& state) { FindWord(state, "+"); }
void LongerName(benchmark::State& state) { FindWord(state, "max"); }

void RememberedIndex(benchmark::State& state)
{
    const auto parser = StandardParser();
    const int index = parser->Vocabulary.FindKey("+").Index;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser->Vocabulary.Items(index));
}

void ForgottenIndex(benchmark::State& state)
{
    const auto parser = StandardParser();
    const TExpressList& vocabulary = parser->Vocabulary;
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vocabulary.Items(index));
        index = (index + 1) % vocabulary.Count();
    }
}

}  // namespace

BENCHMARK(Ascending)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Descending)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(HashIndex);
BENCHMARK(LinearScan);
BENCHMARK(OneCharacterName);
BENCHMARK(LongerName);
BENCHMARK(RememberedIndex);
BENCHMARK(ForgottenIndex);

BENCHMARK_MAIN();
