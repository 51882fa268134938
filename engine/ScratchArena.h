#pragma once
// Memory for the working tables of one compiling step, all given back at once when the step
// ends. The first bytes lie within the arena itself, on the stack where the step keeps it, so
// the tables of a usual text take no trip to the heap; larger ones continue on the heap.
#include <array>
#include <cstddef>
#include <memory_resource>

namespace engine {

template <std::size_t Bytes>
class TScratchArena : public std::pmr::monotonic_buffer_resource {
public:
    // The base is handed the buffer's address only; it writes there once asked for memory.
    TScratchArena() : std::pmr::monotonic_buffer_resource(FBuffer.data(), FBuffer.size()) {}
    TScratchArena(const TScratchArena&) = delete;
    TScratchArena& operator=(const TScratchArena&) = delete;

private:
    alignas(std::max_align_t) std::array<std::byte, Bytes> FBuffer;
};

}  // namespace engine
