#pragma once
// Where the records of trees and chains, and the words of literals, come from and go back to.
// Both come and go by the handful with every text compiled: freed blocks wait, up to a bound,
// on the thread that freed them for the next ones, so compiling text after text, as a batch
// does, takes no trip to the heap for them.
#include <cstddef>

#include "engine/ParseExpr.h"

namespace engine {

// What a block holds, which sets its size.
enum class TBlockKind { Record, Literal };
constexpr std::size_t BlockBytes(TBlockKind kind)
{
    return kind == TBlockKind::Record ? sizeof(TExprRecord) : sizeof(TDoubleConstant);
}

// From now on, freed blocks wait on this thread. Setting up their release at the thread's end
// takes a little memory, which it may not find later, amid a failing compile: so this is
// called where memory is surely at hand, as a parser is built; until then blocks go straight
// back to the heap.
void KeepSpareBlocksOnThisThread();

// Raw memory of BlockBytes(kind); throws std::bad_alloc.
void* TakeBlock(TBlockKind kind);
// A block of that kind from TakeBlock, whatever thread took it.
void GiveBackBlock(TBlockKind kind, void* block) noexcept;

// A record in its initial state, in a block.
inline TExprRecord* TakeRecord() { return new (TakeBlock(TBlockKind::Record)) TExprRecord{}; }
inline void GiveBackRecord(TExprRecord* record) noexcept
{
    GiveBackBlock(TBlockKind::Record, record);
}

}  // namespace engine
