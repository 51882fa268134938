#pragma once
// How much stack the calling thread has left, for work that goes one call deeper for each
// level of its input and must stop with an error before the stack runs out.
#include <cstddef>

namespace platform {

// The bytes between the caller and the end of its thread's usable stack, and the size of that
// whole stack; both the largest size when the system does not say where the stack lies.
std::size_t FreeStackBytes() noexcept;
std::size_t StackBytes() noexcept;

}  // namespace platform
