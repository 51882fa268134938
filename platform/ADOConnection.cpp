#include "ADOConnection.h"

#include "ConnectionString.h"
#include "DatabaseFile.h"
#include "Exceptions.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view JetProvider = "Microsoft.Jet.OLEDB.4.0";

void RequireJetProvider(std::string_view provider)
{
    if (provider.empty())
        throw EDatabaseError("The connection string names no database provider.");
    if (!SameIgnoringCase(provider, JetProvider))
        throw EDatabaseError("Unknown database provider '" + std::string(provider) +
                             "'; expected " + std::string(JetProvider) + ".");
}

fs::path DataSourcePath(std::string_view dataSource)
{
    if (dataSource.empty())
        throw EDatabaseError("The connection string names no database file (Data Source).");
    const fs::path fileName = DataSourceFileName(dataSource);
    // An absolute name can never be read as one of the library's special names (":memory:").
    std::error_code ignored;
    const fs::path absolute = fs::absolute(fileName, ignored);
    return absolute.empty() ? fileName : absolute;
}

std::string Quoted(const fs::path& file) { return "'" + file.string() + "'"; }

// SQLCipher's file consists of whole 1024-byte pages that cannot be told from random bytes
// without the key. A file of that shape which the key does not open is taken to be ours under
// another password; anything else, including a plain SQLite file, is not a database of ours.
bool LooksEncrypted(const fs::path& file)
{
    constexpr std::uintmax_t PageSize = 1024;
    constexpr std::string_view PlainHeader{"SQLite format 3\0", 16};
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == 0 || size % PageSize != 0)
        return false;
    std::array<char, PlainHeader.size()> header{};
    std::ifstream(file, std::ios::binary).read(header.data(), header.size());
    return std::string_view(header.data(), header.size()) != PlainHeader;
}

SqliteDatabase OpenFile(const fs::path& file)
{
    SqliteOpening opening = OpenSqlite(file, SQLITE_OPEN_READWRITE);
    std::error_code error;
    if (opening.Code == SQLITE_CANTOPEN && !fs::exists(file, error))
        throw EDatabaseError("Could not find the database file " + Quoted(file) + ".");
    if (opening.Code != SQLITE_OK)
        throw EDatabaseError("Could not open the database file " + Quoted(file) + ": " +
                             SqliteMessage(opening.Database.get()) + ".");
    return std::move(opening.Database);
}

// The key is only tried by the first read, so the schema is read here; an empty or foreign
// file reads without fault and is known by the missing format table.
void RequireFormatTable(sqlite3& database, const fs::path& file)
{
    const std::string query = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" +
                              std::string(DatabaseFormatTable) + "'";
    bool found = false;
    const auto markFound = [](void* flag, int, char**, char**) {
        *static_cast<bool*>(flag) = true;
        return 0;
    };
    const int code = sqlite3_exec(&database, query.c_str(), markFound, &found, nullptr);
    if (code == SQLITE_NOTADB && LooksEncrypted(file))
        throw EDatabaseError("Wrong password for the database file " + Quoted(file) + ".");
    if (code == SQLITE_NOTADB || (code == SQLITE_OK && !found))
        throw EDatabaseError("The file " + Quoted(file) + " is not a database of this program.");
    if (code != SQLITE_OK)
        throw EDatabaseError("Could not read the database file " + Quoted(file) + ": " +
                             SqliteMessage(&database) + ".");
}

}  // namespace

void TADOConnection::SetConnectionString(std::string connectionString)
{
    if (Connected())
        throw EDatabaseError("The connection string cannot change while the connection is open.");
    FConnectionString = std::move(connectionString);
}

void TADOConnection::Open()
{
    if (Connected())
        return;
    const ConnectionSettings settings = ParseConnectionString(FConnectionString);
    RequireJetProvider(settings.Provider);
    const fs::path file = DataSourcePath(settings.DataSource);
    SqliteDatabase database = OpenFile(file);
    ApplyPassword(*database, settings.Password);
    RequireFormatTable(*database, file);
    FDatabase = std::move(database);
}

void TADOConnection::Close() noexcept { FDatabase.reset(); }

}  // namespace platform
