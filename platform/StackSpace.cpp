#include "StackSpace.h"

#include <pthread.h>

#include <cstdint>
#include <limits>

namespace platform {
namespace {

// The usable part of a thread's stack: above its guard pages, up to where it starts. The
// stack of the main thread is the one the program started with, as far as its resource
// limit lets it grow.
struct StackBounds {
    std::uintptr_t End = 0;
    std::size_t Size = std::numeric_limits<std::size_t>::max();
    bool Known = false;
};

StackBounds CallingThreadStack() noexcept
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return {};
    void* lowest = nullptr;
    std::size_t size = 0;
    std::size_t guard = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0 &&
                       pthread_attr_getguardsize(&attributes, &guard) == 0 && size > guard;
    pthread_attr_destroy(&attributes);
    if (!known)
        return {};
    return {reinterpret_cast<std::uintptr_t>(lowest) + guard, size - guard, true};
}

const StackBounds& ThisThreadStack() noexcept
{
    thread_local const StackBounds bounds = CallingThreadStack();
    return bounds;
}

}  // namespace

std::size_t FreeStackBytes() noexcept
{
    const StackBounds& stack = ThisThreadStack();
    if (!stack.Known)
        return std::numeric_limits<std::size_t>::max();
    // The frame address is the real stack also where sanitizers move locals elsewhere.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return here > stack.End ? here - stack.End : 0;
}

std::size_t StackBytes() noexcept { return ThisThreadStack().Size; }

}  // namespace platform
