// The cost of fault testing on a chain of ten additions: a test after every record, one test
// per chain, and none where the finite result proves that nothing faulted.
#include "engine/CheckedChain.h"

#include "platform/FloatFaults.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// One step of a linked chain. Eval fills Result from the two values that Args points at, and a
// null Next ends the chain.
struct Record {
    void (*Eval)(Record&);
    const double* Args[2];
    double Result;
    Record* Next;
};

void Add(Record& record)
{
    // The first operand goes through platform::TReal before the addition and comes back as a
    // double.
    record.Result = platform::ToDouble(platform::TReal{*record.Args[0]} + *record.Args[1]);
}

constexpr std::size_t Length = 10;

struct AdditionChain {
    double Operand = 1.1;
    std::array<Record, Length> Records{};

    // Record i adds Operand to the result of record i-1, and record 0 adds Operand to itself. Each
    // addition therefore waits on the one before, and the results run 2.2, 3.3, and so on up to
    // about 12.1. Args and Next point into this object, so the chain is used where it is built.
    AdditionChain()
    {
        for (std::size_t i = 0; i < Length; ++i) {
            const double* left = i == 0 ? &Operand : &Records[i - 1].Result;
            Records[i] = {Add, {left, &Operand}, 0, i + 1 < Length ? &Records[i + 1] : nullptr};
        }
    }
};

void TestedPerRecord(benchmark::State& state)
{
    AdditionChain chain;
    for (auto _ : state) {
        for (Record* record = &chain.Records.front(); record; record = record->Next) {
            // The clear comes before every record and the check after it, so the loop pays both
            // costs ten times per chain.
            platform::ClearFloatFaults();
            record->Eval(*record);
            platform::CheckFloatFaults();
        }
        // Keeping the last result stops the compiler from dropping the whole chain.
        benchmark::DoNotOptimize(chain.Records.back().Result);
    }
}

void RunCheckedChain(benchmark::State& state, bool faultsShowInResult)
{
    AdditionChain chain;
    const auto run = [](Record& record) { record.Eval(record); };
    // Every record is treated alike: none has side effects. TestedPerChain passes false as the
    // flag to faultsShow, and ProvenByTheResult passes true.
    const auto hasSideEffects = [](const Record&) { return false; };
    const auto faultsShow = [faultsShowInResult](const Record&) { return faultsShowInResult; };
    for (auto _ : state) {
        engine::ExecuteCheckedChain(&chain.Records.front(), run, hasSideEffects, faultsShow);
        benchmark::DoNotOptimize(chain.Records.back().Result);
    }
}

void TestedPerChain(benchmark::State& state) { RunCheckedChain(state, false); }
void ProvenByTheResult(benchmark::State& state) { RunCheckedChain(state, true); }

void Untested(benchmark::State& state)
{
    AdditionChain chain;
    for (auto _ : state) {
        for (Record* record = &chain.Records.front(); record; record = record->Next)
            record->Eval(*record);
        benchmark::DoNotOptimize(chain.Records.back().Result);
    }
}

}  // namespace

BENCHMARK(Untested);
BENCHMARK(ProvenByTheResult);
BENCHMARK(TestedPerChain);
BENCHMARK(TestedPerRecord);
