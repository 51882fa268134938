#pragma once
// The raw key of a database file. SQLCipher derives each connection's key from the password
// with a function made slow on purpose, so that guessing passwords costs as much; the program
// opens its file more than once and derives the key once, faster, and can start it ahead.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The key that SQLCipher derives from `password` for a file whose salt is `salt`, written as
// the raw key with its salt that sqlite3_key takes: x'<key><salt>' in hexadecimal.
std::string DeriveRawKey(std::string_view password, std::string_view salt);

// The salt of a database file: its first 16 bytes. Nothing when the file is not a regular
// file or is shorter.
std::optional<std::string> ReadSalt(const std::filesystem::path& file);

// The raw key for `password` and the salt that `file` has now, derived once in the process
// for each password and salt; a call that finds the derivation under way, on another thread,
// waits for it. Nothing when the password is empty or the file has no salt.
std::optional<std::string> RawKeyFor(std::string_view password, const std::filesystem::path& file);

// Starts deriving, on a thread of its own, the raw key that RawKeyFor will give. Where no
// thread can be started, RawKeyFor derives it when it is needed.
void DeriveRawKeyAhead(std::string_view password, const std::filesystem::path& file);

}  // namespace platform
