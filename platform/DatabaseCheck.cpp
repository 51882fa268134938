#include "DatabaseCheck.h"

#include "DatabaseFile.h"
#include "Exceptions.h"
#include "SqlCipher.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The size of SQLCipher's pages, needed before the key has opened the file.
constexpr std::uintmax_t CipherPageSize = 1024;

[[noreturn]] void RaiseDamaged(const fs::path& file, std::string_view cause)
{
    throw EDatabaseError("The database file " + Quoted(file) +
                         " is damaged: " + std::string(cause) + ".");
}

// SQLCipher's file consists of whole pages that cannot be told from random bytes without the
// key. A file of that shape which the key does not open is ours under another password, or
// ours with its first page damaged; anything else, including a plain SQLite file, is not a
// database of ours.
bool LooksEncrypted(const fs::path& file)
{
    constexpr std::string_view PlainHeader{"SQLite format 3\0", 16};
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == 0 || size % CipherPageSize != 0)
        return false;
    std::array<char, PlainHeader.size()> header{};
    std::ifstream(file, std::ios::binary).read(header.data(), header.size());
    return std::string_view(header.data(), header.size()) != PlainHeader;
}

// The rows of a query's first column.
std::vector<std::string> QueryColumn(sqlite3& database, const std::string& query, int& code)
{
    std::vector<std::string> rows;
    const auto collect = [](void* target, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(target)->emplace_back(values[0] ? values[0] : "");
        return 0;
    };
    code = sqlite3_exec(&database, query.c_str(), collect, &rows, nullptr);
    return rows;
}

// The key is only tried by the first read, so the schema is read here; an empty or foreign
// file reads without fault and is known by the missing format table.
void RequireFormatTable(sqlite3& database, const fs::path& file)
{
    int code = SQLITE_OK;
    const bool found = !QueryColumn(database,
                                    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                    "name = '" +
                                        std::string(DatabaseFormatTable) + "'",
                                    code)
                            .empty();
    if (code == SQLITE_NOTADB && LooksEncrypted(file))
        throw EDatabaseError("Wrong password for the database file " + Quoted(file) +
                             ", or the file is damaged.");
    if (code == SQLITE_NOTADB || (code == SQLITE_OK && !found))
        throw EDatabaseError("The file " + Quoted(file) + " is not a database of this program.");
    if (code == SQLITE_CORRUPT)
        RaiseDamaged(file, SqliteMessage(&database));
    if (code != SQLITE_OK)
        throw EDatabaseError("Could not read the database file " + Quoted(file) + ": " +
                             SqliteMessage(&database) + ".");
}

std::uintmax_t PragmaNumber(sqlite3& database, const char* name, const fs::path& file)
{
    int code = SQLITE_OK;
    const auto rows = QueryColumn(database, std::string("PRAGMA ") + name, code);
    if (code != SQLITE_OK || rows.size() != 1)
        RaiseDamaged(file, SqliteMessage(&database));
    return std::stoull(rows.front());
}

// A file cut short, or with bytes after its last page, has a size its pages do not take.
void RequireWholePages(sqlite3& database, const fs::path& file)
{
    const std::uintmax_t pages = PragmaNumber(database, "page_count", file);
    const std::uintmax_t pageSize = PragmaNumber(database, "page_size", file);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size != pages * pageSize)
        RaiseDamaged(file, "it holds " + std::to_string(size) + " bytes where its " +
                               std::to_string(pages) + " pages take " +
                               std::to_string(pages * pageSize));
}

// Every page is read, and a damaged one makes the first complaint of the library's check.
void RequireReadablePages(sqlite3& database, const fs::path& file)
{
    int code = SQLITE_OK;
    const auto problems = QueryColumn(database, "PRAGMA integrity_check", code);
    if (code != SQLITE_OK)
        RaiseDamaged(file, SqliteMessage(&database));
    if (problems.empty() || problems.front() == "ok")
        return;
    // The first row may begin with a line that names the schema.
    std::string_view problem = problems.front();
    if (problem.starts_with("***") && problem.find('\n') != std::string_view::npos)
        problem.remove_prefix(problem.find('\n') + 1);
    RaiseDamaged(file, problem.substr(0, problem.find('\n')));
}

}  // namespace

void RequireSoundDatabase(sqlite3& database, const fs::path& file)
{
    RequireFormatTable(database, file);
    RequireWholePages(database, file);
    RequireReadablePages(database, file);
}

}  // namespace platform
