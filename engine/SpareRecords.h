#pragma once
// Where the records of trees and chains come from and go back to. Freed records wait, up to a
// bound, on the thread that freed them for the next ones: compiling text after text, as a
// batch does, then takes no trip to the heap for its records.
#include "engine/ParseExpr.h"

namespace engine {

// A record in its initial state.
TExprRecord* TakeRecord();
void GiveBackRecord(TExprRecord* record) noexcept;

}  // namespace engine
