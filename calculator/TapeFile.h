#pragma once
// Opening the tape so that the calculator always works on: a tape that cannot be opened or
// is damaged is set aside, with its entries kept in the file it is renamed to, and a new one
// begins; where none can, the calculator runs without a tape.
#include "TapeStore.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace calculator {

struct TTapeOpening {
    std::unique_ptr<TTapeStore> Store;  // none: the calculator runs without a tape
    std::string Problem;                // what the user is told; empty when all went well
};

TTapeOpening OpenTape(const std::filesystem::path& file, std::size_t limit,
                      std::chrono::system_clock::time_point now);

// Renames the file, and its write-ahead log, to <file>.damaged-YYYYMMDD-HHMMSS (local time;
// -2, -3 and so on after it where that name is taken) and removes its shared-memory index, so
// that a new tape starts clean. Returns the new name; throws std::filesystem::filesystem_error.
std::filesystem::path SetAsideDamagedTape(const std::filesystem::path& file,
                                          std::chrono::system_clock::time_point now);

}  // namespace calculator
