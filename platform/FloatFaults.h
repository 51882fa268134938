#pragma once
// The sticky floating-point faults of the numeric core, turned into errors. Which flags hold
// them depends on the numbers chosen (platform/Real.h, which defines ClearFloatFaults and
// PendingFloatFaults): the x87 unit's own flags and ExtendedFaults, or ExtendedFaults alone.
// The SSE unit's flags are never read: double arithmetic is used only where it cannot fault.
#include "platform/Real.h"

namespace platform {

enum FloatFault : unsigned {
    FaultInvalid = ExtendedInvalid,
    FaultDivByZero = ExtendedDivByZero,
    FaultOverflow = ExtendedOverflow,
};

// Throws the error of the most serious fault in `faults`: invalid operation, then division
// by zero, then overflow. Does nothing when `faults` holds none of them.
void RaiseFloatFaults(unsigned faults);

inline void CheckFloatFaults()
{
    if (unsigned faults = PendingFloatFaults())
        RaiseFloatFaults(faults);
}

}  // namespace platform
