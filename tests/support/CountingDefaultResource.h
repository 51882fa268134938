#pragma once
// The default memory resource while it lives, counting the bytes that reach the heap through
// it: the arenas of compiling draw on it once a text outgrows the room its tree keeps on the
// stack.
#include <cstddef>
#include <memory_resource>

class TCountingDefaultResource : public std::pmr::memory_resource {
public:
    TCountingDefaultResource() : FPrevious(std::pmr::set_default_resource(this)) {}
    ~TCountingDefaultResource() override { std::pmr::set_default_resource(FPrevious); }
    TCountingDefaultResource(const TCountingDefaultResource&) = delete;
    TCountingDefaultResource& operator=(const TCountingDefaultResource&) = delete;

    std::size_t Bytes = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        Bytes += bytes;
        return FPrevious->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override
    {
        FPrevious->deallocate(block, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }

    std::pmr::memory_resource* const FPrevious;
};
