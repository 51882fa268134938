#include "engine/SpareRecords.h"

#include <cstddef>
#include <utility>

namespace engine {
namespace {

// A sanitizer finds a record used after it was freed only when the heap gets it back at once.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t MaxSpareRecords = 0;
#else
constexpr std::size_t MaxSpareRecords = 4096;
#endif

// The spare records, linked through their Next fields. Trivially destructible, so that it
// outlives the release below on its thread.
struct TSpareRecords {
    TExprRecord* First = nullptr;
    std::size_t Count = 0;
    bool Keeping = false;  // set up to be released, and the thread is not ending
};
constinit thread_local TSpareRecords Spare;

// Hands the spare records back to the heap when the thread ends.
// Touching it the first time on a thread sets up its destruction there.
struct TSpareRecordsRelease {
    bool Armed = false;
    ~TSpareRecordsRelease()
    {
        Spare.Keeping = false;
        while (Spare.First)
            delete std::exchange(Spare.First, Spare.First->Next);
    }
};
thread_local TSpareRecordsRelease Release;

}  // namespace

void KeepSpareRecordsOnThisThread()
{
    if (Spare.Keeping || Release.Armed)
        return;
    Release.Armed = true;
    Spare.Keeping = true;
}

TExprRecord* TakeRecord()
{
    if (!Spare.First)
        return new TExprRecord{};
    TExprRecord* record = std::exchange(Spare.First, Spare.First->Next);
    --Spare.Count;
    *record = TExprRecord{};
    return record;
}

void GiveBackRecord(TExprRecord* record) noexcept
{
    if (!Spare.Keeping || Spare.Count == MaxSpareRecords) {
        delete record;
        return;
    }
    record->Next = Spare.First;
    Spare.First = record;
    ++Spare.Count;
}

}  // namespace engine
