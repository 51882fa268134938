#pragma once
// Runs an execution chain with as few reads of the fault flags as it can. The flags are
// sticky and every run leaves them clear, so a run starts untested and reads them once, after
// its last record; a record with side effects (which must not run after a fault) reads them
// before it. Where every record of the chain leaves an infinite or not-a-number result when
// it faults, or when it reads one, a finite result proves that nothing faulted: no read at all.
// Flags set in a stretch of records are only a suspicion, since code outside the engine may
// have left some: the stretch runs again, each record tested on its own, which raises the
// error of the first faulting record or clears what others left. Running those records twice
// is harmless, as each writes only its own result.
#include "platform/Exceptions.h"
#include "platform/FloatFaults.h"

#include <cmath>
#include <type_traits>

namespace engine {

namespace checked_chain_detail {

// Runs `first` up to (not including) `end` with a test after each record: throws the error of
// the first record that faults, and leaves no fault flags behind when none does.
template <class Record, class Run>
void RunEachTested(Record* first, const std::type_identity_t<Record>* end, Run& run)
{
    for (Record* record = first; record != end; record = record->Next) {
        platform::ClearFloatFaults();
        run(*record);
        platform::CheckFloatFaults();
    }
}

template <class Record, class Run>
void RaisePendingFaults(Record* stretch, const std::type_identity_t<Record>* end, Run& run)
{
    if (platform::PendingFloatFaults() != 0)
        RunEachTested(stretch, end, run);
}

template <class Record, class Run, class HasSideEffects, class FaultsShow>
Record* RunChain(Record* first, Run& run, HasSideEffects& hasSideEffects, FaultsShow& faultsShow)
{
    Record* stretch = first;
    Record* last = first;
    bool faultsShowInResult = true;
    for (Record* record = first; record; record = record->Next) {
        last = record;
        if (hasSideEffects(*record)) {
            RaisePendingFaults(stretch, record, run);
            run(*record);
            platform::CheckFloatFaults();
            stretch = record->Next;
            faultsShowInResult = true;
            continue;
        }
        faultsShowInResult = faultsShowInResult && faultsShow(*record);
        try {
            run(*record);
        } catch (const platform::Exception&) {
            RunEachTested(stretch, record->Next, run);
            throw;
        }
    }
    if (stretch && !(faultsShowInResult && std::isfinite(last->Result)))
        RaisePendingFaults(stretch, nullptr, run);
    return last;
}

}  // namespace checked_chain_detail

// `run(record)` calls the record's routine; `hasSideEffects(record)` tells the records that
// write outside their own result or advance the random generator; `faultsShow(record)` tells
// the records whose fault, or whose operand from an earlier record of the chain that is not
// finite, always leaves their Result not finite. Returns the last record.
template <class Record, class Run, class HasSideEffects, class FaultsShow>
Record* ExecuteCheckedChain(Record* first, Run run, HasSideEffects hasSideEffects,
                            FaultsShow faultsShow)
{
    try {
        return checked_chain_detail::RunChain(first, run, hasSideEffects, faultsShow);
    } catch (const platform::Exception&) {
        // The fault has been reported; no later run may see it again.
        platform::ClearFloatFaults();
        throw;
    }
}

}  // namespace engine
