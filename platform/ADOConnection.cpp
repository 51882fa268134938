#include "ADOConnection.h"

#include "ConnectionString.h"
#include "DatabaseCheck.h"
#include "DatabaseKey.h"
#include "Exceptions.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

// The library reports a missing file, a file out of reach and a file of the wrong kind alike,
// so the file is opened here first; it is opened without waiting, as a pipe would make it wait.
void RequireRegularFile(const fs::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        const std::string reason = std::generic_category().message(error);
        if (error == ENOENT)
            throw EDatabaseError("Could not find the database file " + Quoted(file) + ".");
        if (error == EACCES || error == EPERM)
            throw EDatabaseError("Access to the database file " + Quoted(file) +
                                 " was denied: " + reason + ".");
        throw EDatabaseError("Could not open the database file " + Quoted(file) + ": " + reason +
                             ".");
    }
    struct stat status {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    ::close(descriptor);
    if (!regular)
        throw EDatabaseError("The database file " + Quoted(file) + " is not a regular file.");
}

SqliteDatabase OpenFile(const fs::path& file)
{
    SqliteOpening opening = OpenSqlite(file, SQLITE_OPEN_READWRITE);
    if (opening.Code != SQLITE_OK)
        throw EDatabaseError("Could not open the database file " + Quoted(file) + ": " +
                             SqliteMessage(opening.Database.get()) + ".");
    return std::move(opening.Database);
}

SqliteDatabase OpenSoundDatabase(const fs::path& file, std::string_view key)
{
    SqliteDatabase database = OpenFile(file);
    ApplyPassword(*database, key);
    RequireSoundDatabase(*database, file);
    return database;
}

// Given the password, SQLCipher derives the key on the first read: 33 ms alone. In the
// program the first connection took 68 ms (right after the window system's start-up that
// code runs at half speed) and the second 34. With the raw key, derived once for both, they
// take 20 ms and 0.5 ms. Whatever fails with it is tried again with the password, so that
// each failure says what it always said.
SqliteDatabase OpenKeyedDatabase(const fs::path& file, std::string_view password)
{
    if (const auto rawKey = RawKeyFor(password, file)) {
        try {
            return OpenSoundDatabase(file, *rawKey);
        } catch (const EDatabaseError&) {
            // The password says what is wrong.
        }
    }
    return OpenSoundDatabase(file, password);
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
    RequireRegularFile(file);
    FDatabase = OpenKeyedDatabase(file, settings.Password);
}

void TADOConnection::Close() noexcept { FDatabase.reset(); }

void PrepareToOpen(std::string_view connectionString)
{
    try {
        const ConnectionSettings settings = ParseConnectionString(connectionString);
        RequireJetProvider(settings.Provider);
        DeriveRawKeyAhead(settings.Password, DataSourcePath(settings.DataSource));
    } catch (const EDatabaseError&) {
        // Open says what is wrong.
    }
}

}  // namespace platform
