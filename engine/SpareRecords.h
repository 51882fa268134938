#pragma once
// Where the records of trees and chains come from and go back to. Freed records wait, up to a
// bound, on the thread that freed them for the next ones: compiling text after text, as a
// batch does, then takes no trip to the heap for its records.
#include "engine/ParseExpr.h"

namespace engine {

// From now on, freed records wait on this thread. Setting up their release at the thread's
// end takes a little memory, which it may not find later, amid a failing compile: so this is
// called where memory is surely at hand, as a parser is built; until then records go straight
// back to the heap.
void KeepSpareRecordsOnThisThread();
// A record in its initial state.
TExprRecord* TakeRecord();
void GiveBackRecord(TExprRecord* record) noexcept;

}  // namespace engine
