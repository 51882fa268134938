/*
 * Tests ExecuteCheckedChain on chains of Record nodes whose routines may raise a floating-point or
 * integer fault. The chain reports only the first fault in run order, never runs a side-effect
 * record after a fault, and does not take fault flags set before the run for its own. On a fault
 * it reruns only the records after the last side effect. Chain owns the records in a vector linked
 * by raw Next pointers, and Execute turns a raised platform::Exception into its message.
 */
#include "engine/CheckedChain.h"

#include "engine/StandardMath.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Runs counts calls over all executions; Result keeps the last value as double.
struct Record {
    std::function<platform::TReal()> Routine;
    bool SideEffects = false;
    // Claims that a fault of the record, or of the one before it, leaves its result not finite.
    bool FaultsShow = false;
    int Runs = 0;
    double Result = 0;
    Record* Next = nullptr;
};

// A chain of records linked in the order given.
class Chain {
public:
    // The vector is filled once and never resized, so the Next pointers into it stay valid;
    // copying is deleted because a copy would still point into the original.
    Chain(std::initializer_list<Record> records) : FRecords(records)
    {
        for (std::size_t i = 1; i < FRecords.size(); ++i)
            FRecords[i - 1].Next = &FRecords[i];
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // The error message of one execution, or "no fault".
    std::string Execute()
    {
        const auto run = [](Record& record) {
            ++record.Runs;
            // Converting to double is where Exp(1000) overflows.
            record.Result = platform::ToDouble(record.Routine());
        };
        const auto hasSideEffects = [](const Record& record) { return record.SideEffects; };
        const auto faultsShow = [](const Record& record) { return record.FaultsShow; };
        try {
            // Starts at the first record and follows Next; a fault comes out as a
            // platform::Exception.
            ExecuteCheckedChain(&FRecords.front(), run, hasSideEffects, faultsShow);
        } catch (const platform::Exception& error) {
            return error.what();
        }
        return "no fault";
    }

    // Runs accumulate over every Execute of this chain.
    int Runs(std::size_t index) const { return FRecords[index].Runs; }

private:
    std::vector<Record> FRecords;
};

Record Fine()
{
    return {[] { return platform::TReal{1.0}; }};
}
Record InvalidOp()
{
    return {[] { return Sqrt(-1); }};
}
Record ZeroDivide()
{
    return {[] { return Ln(0); }};
}
Record Overflow()
{
    return {[] { return Exp(1000); }};
}  // overflows only when stored
Record IntegerDivision()
{
    return {[] { return Div(1, 0); }};
}
Record SideEffect()
{
    return {[] { return platform::TReal{2.0}; }, true};
}
Record Shown(Record record)
{
    record.FaultsShow = true;
    return record;
}

struct Case {
    const char* Name;
    Chain Records;
    std::string Message;
};

TEST(CheckedChainTest, TheFirstFaultingRecordDecides)
{
    // The first faulting record's message wins even when a later one faults differently; an
    // overflow counts once the result is stored.
    Case cases[] = {
        {"no fault", {Fine(), SideEffect(), Fine()}, "no fault"},
        {"zero divide, then invalid",
         {Fine(), ZeroDivide(), InvalidOp()},
         "Floating point division by zero"},
        {"invalid, then zero divide",
         {InvalidOp(), Fine(), ZeroDivide()},
         "Invalid floating point operation"},
        {"overflow when stored, then zero divide",
         {Overflow(), ZeroDivide()},
         "Floating point overflow"},
        {"overflow, then an integer division by zero",
         {Overflow(), IntegerDivision()},
         "Floating point overflow"},
        {"integer division by zero, then invalid",
         {IntegerDivision(), InvalidOp()},
         "Division by zero"},
        {"fault of the record with side effects",
         {Fine(), {[] { return Exp(1000); }, true}},
         "Floating point overflow"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.Records.Execute(), c.Message) << c.Name;
}

TEST(CheckedChainTest, NoSideEffectRunsAfterAFault)
{
    // Records 2 and 3 come after the fault and never run, the side-effect record included.
    Chain chain{Fine(), ZeroDivide(), SideEffect(), Fine()};
    EXPECT_EQ(chain.Execute(), "Floating point division by zero");
    EXPECT_EQ(chain.Runs(2), 0);
    EXPECT_EQ(chain.Runs(3), 0);
}

// Flags that other code left set must neither raise an error nor hide the chain's own first
// fault, and the run clears them.
TEST(CheckedChainTest, FlagsLeftByOthersAreNotTakenForFaults)
{
    Case cases[] = {
        {"no fault", {Fine(), Fine()}, "no fault"},
        {"no fault before a side effect", {Fine(), SideEffect(), Fine()}, "no fault"},
        {"a fault of another kind", {Fine(), ZeroDivide()}, "Floating point division by zero"},
        {"an integer division by zero", {IntegerDivision(), Fine()}, "Division by zero"},
    };
    for (auto& c : cases) {
        // Leaves an invalid-operation flag set before the chain runs.
        static_cast<void>(Sqrt(-1));
        EXPECT_EQ(c.Records.Execute(), c.Message) << c.Name;
        // The run leaves no fault pending, not even the one set beforehand.
        EXPECT_EQ(platform::PendingFloatFaults(), 0u) << c.Name;
        platform::ClearFloatFaults();
    }
}

TEST(CheckedChainTest, AFaultThatShowsInTheResultIsRaised)
{
    // With FaultsShow on both records, the zero divide is still raised with its own message.
    Chain chain{Shown(Fine()), Shown(ZeroDivide())};
    EXPECT_EQ(chain.Execute(), "Floating point division by zero");
}

TEST(CheckedChainTest, OnlyTheStretchSinceTheLastSideEffectRunsAgain)
{
    // The first pass stops at the zero divide; the rerun starts after SideEffect, so records 0 and
    // 1 ran once and record 2 twice.
    Chain chain{Fine(), SideEffect(), ZeroDivide(), InvalidOp()};
    EXPECT_EQ(chain.Execute(), "Floating point division by zero");
    EXPECT_EQ(chain.Runs(0), 1);
    EXPECT_EQ(chain.Runs(1), 1);
    EXPECT_EQ(chain.Runs(2), 2);
}

}  // namespace
}  // namespace engine
