#pragma once
// Proving that an opened database file is a sound database of this program.
#include <filesystem>

struct sqlite3;

namespace platform {

// Reads `file` whole through `database`, which is open on it with its key applied, and raises
// EDatabaseError naming the cause when it is not a sound database of this program: a wrong
// password, a foreign file, or damage anywhere in it. Writes nothing.
void RequireSoundDatabase(sqlite3& database, const std::filesystem::path& file);

}  // namespace platform
