#include "engine/SpareBlocks.h"

#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

static_assert(std::is_trivially_destructible_v<TExprRecord>, "a record's block is freed as is");
static_assert(alignof(TExprRecord) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
              alignof(TDoubleConstant) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

// Of each kind, room for what a batch frees when it clears a thousand usual texts (about ten
// records each); at most a megabyte and a half. A sanitizer finds a block used after it was
// freed only when the heap gets it back at once.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t MaxSpareBlocks = 0;
#else
constexpr std::size_t MaxSpareBlocks = 16384;
#endif

constexpr TBlockKind Kinds[] = {TBlockKind::Record, TBlockKind::Literal};

// A spare block holds the link to the next one.
struct TSpareBlock {
    TSpareBlock* Next;
};
static_assert(sizeof(TSpareBlock) <= BlockBytes(TBlockKind::Record) &&
              sizeof(TSpareBlock) <= BlockBytes(TBlockKind::Literal));

struct TSpareList {
    TSpareBlock* First = nullptr;
    std::size_t Count = 0;
};

// Trivially destructible, so that it outlives the release below on its thread.
struct TSpareBlocks {
    TSpareList Lists[std::size(Kinds)];
    bool Keeping = false;  // set up to be released, and the thread is not ending

    TSpareList& Of(TBlockKind kind) { return Lists[static_cast<std::size_t>(kind)]; }
};
constinit thread_local TSpareBlocks Spare;

void FreeBlock(void* block) noexcept { ::operator delete(block); }

// Hands the spare blocks back to the heap when the thread ends. Touching it the first time on
// a thread sets up its destruction there.
struct TSpareBlocksRelease {
    bool Armed = false;
    ~TSpareBlocksRelease()
    {
        Spare.Keeping = false;
        for (const TBlockKind kind : Kinds)
            for (TSpareList& list = Spare.Of(kind); list.First;)
                FreeBlock(std::exchange(list.First, list.First->Next));
    }
};
thread_local TSpareBlocksRelease Release;

}  // namespace

void KeepSpareBlocksOnThisThread()
{
    if (Spare.Keeping || Release.Armed)
        return;
    Release.Armed = true;
    Spare.Keeping = true;
}

void* TakeBlock(TBlockKind kind)
{
    TSpareList& list = Spare.Of(kind);
    if (!list.First)
        return ::operator new(BlockBytes(kind));
    --list.Count;
    return std::exchange(list.First, list.First->Next);
}

void GiveBackBlock(TBlockKind kind, void* block) noexcept
{
    TSpareList& list = Spare.Of(kind);
    if (!Spare.Keeping || list.Count == MaxSpareBlocks) {
        FreeBlock(block);
        return;
    }
    list.First = new (block) TSpareBlock{list.First};
    ++list.Count;
}

}  // namespace engine
