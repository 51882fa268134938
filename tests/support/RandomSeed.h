#pragma once
// Returns the process-wide random generator to the seed 0 a process starts with, so that a
// test can check the sequence whatever ran before it. Defined beside the generator and
// declared only here: nothing but the tests may reset the seed.

namespace engine {

void ResetRandomSeed();

}  // namespace engine
