#pragma once
// The window program's only options, --help and --version: answered before any window or
// database work, so that they run anywhere, display or not.
#include <optional>
#include <ostream>
#include <span>

namespace startup {

// Writes the help or the version when the first argument asks for it and returns the exit
// status; returns nothing when the program is to start. Any other argument is ignored. An
// answer that cannot be written is said on `err` and fails.
std::optional<int> AnswerProgramOption(std::span<char* const> arguments, std::ostream& out,
                                       std::ostream& err);

}  // namespace startup
