/*
 * Every connection string is built here in one form, so the tests all use the program's provider
 * and password entry. The two byte helpers let a test plant arbitrary contents and compare files
 * byte for byte.
 */
#pragma once
// Files and connection strings for the database tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// The default password for ConnectionStringFor and for files the tests create.
inline constexpr std::string_view ProgramPassword = "5K7W2MQ0X";

// The connection string of the program's kind for `file`.
inline std::string ConnectionStringFor(const std::filesystem::path& file,
                                       std::string_view password = ProgramPassword)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() +
           ";Jet OLEDB:Database Password=" + std::string(password) + ";";
}

inline std::string ReadBytes(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes)
{
    // Creates or truncates the file. The temporary stream closes at the end of the statement, so
    // the bytes are on disk when the function returns.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}
