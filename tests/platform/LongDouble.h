#pragma once
// On x86-64 long double is the extended format itself, so the C library's long double
// functions (strtold, printf, ...) serve as references for the extended numbers: these move a
// value between the two by its bits.
#if defined(__x86_64__)
#include "platform/Real.h"
#include "platform/X87.h"

namespace platform {

inline TReal RealOf(long double x) { return FromExtended(x87unit::ToExtended(x)); }
inline long double LongDoubleOf(TReal x) { return x87unit::FromExtended(ToExtended(x)); }

}  // namespace platform
#endif
